#include <gtest/gtest.h>

#include "platform/scripted_platform.h"
#include "screen/screen.h"
#include "screen/text.h"

TEST(PrintLine, EmptyTextOnlyMovesTheCursorDown) {
    ScriptedPlatform platform;
    Screen screen(platform);
    setGraphicsMode(screen);
    setTextCursor(screen, 5, 1);
    printLine(screen, "");
    EXPECT_EQ(screen.text.row, 6);
    EXPECT_EQ(screen.text.column, 1);
}
