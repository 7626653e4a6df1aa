/*
 * Checks translated look-up, placeholder filling and the compiled catalogues. The catalogue in use
 * is shared state that useCatalogue sets, and a null pointer means English, so each test that sets
 * one must put null back.
 */
#include "screen/translation.h"

#include <gtest/gtest.h>

#include <array>

namespace {
// The second translation is split after \x9c because a hex escape would otherwise take the b and e
// of "berlauf" as further digits. \4 parts a context from its text, so trc("decimal separator",
// ".") finds the third entry.
const std::array<Message, 3> messages{{
    {"(Wait a sec...)", "(Einen Moment ...)"},
    {"Overflow", "\xc3\x9c" "berlauf"},
    {"decimal separator\4.", ","},
}};
const Catalogue german{"xx", messages};

// Uses the catalogue for one test and English again after it.
class Translation : public testing::Test {
protected:
    void SetUp() override { useCatalogue(&german); }
    void TearDown() override { useCatalogue(nullptr); }
};
}  // namespace

TEST_F(Translation, LooksUpTheLanguageInUseAndFallsBackToEnglish) {
    EXPECT_EQ("(Einen Moment ...)", tr("(Wait a sec...)"));
    EXPECT_EQ("\xc3\x9c" "berlauf", tr("Overflow"));
    EXPECT_EQ("Redo from start", tr("Redo from start"));
    EXPECT_EQ(",", trc("decimal separator", "."));
    EXPECT_EQ(',', decimalSeparator());
    EXPECT_EQ("xx", languageInUse());
    useCatalogue(nullptr);
    EXPECT_EQ("Overflow", tr("Overflow"));
    EXPECT_EQ('.', decimalSeparator());
    EXPECT_EQ("en", languageInUse());
}

TEST(FillIn, PlacesEachValueAtTheNextPlaceholder) {
    EXPECT_EQ("\"x\" is not a number", fillIn("%s is not a number", {"\"x\""}));
    EXPECT_EQ("pause, magenta in system +0.43c", fillIn("%s, magenta in system %s", {"pause", "+0.43c"}));
    // A value that holds %s is not filled in again.
    EXPECT_EQ("%s and b", fillIn("%s and %s", {"%s", "b"}));
    EXPECT_EQ("no place", fillIn("no place", {"a"}));
}

TEST(CompiledCatalogues, AreSortedSoThatLookUpFindsEveryMessage) {
    for (const Catalogue& catalogue : compiledCatalogues()) {
        useCatalogue(&catalogue);
        for (const Message& message : catalogue.messages) {
            // tr takes no context, so keys that hold \4 are passed over.
            if (message.key.find('\4') == std::string_view::npos) {
                EXPECT_EQ(message.translated, tr(message.key)) << catalogue.code;
            }
        }
        EXPECT_EQ(&catalogue, catalogueFor(catalogue.code));
    }
    // There is no fixture here to reset the catalogue.
    useCatalogue(nullptr);
    EXPECT_EQ(nullptr, catalogueFor("en"));
}
