#pragma once

class Screen;

// Shows the two explanatory pages, each until a key is pressed; takes one key
// out of the queue after page 1 and up to two after page 2.
void showIntroPages(Screen& screen);
