// SPDX-License-Identifier: MIT
// The least curses program the terminal game's memory is measured against: it takes the
// terminal, writes five lines and waits for a key.
#include <curses.h>

int main(void) {
  initscr();
  cbreak();
  noecho();
  for (int i = 0; i < 5; ++i) mvprintw(i, 0, "line %d of the floor", i + 1);
  refresh();
  getch();
  endwin();
  return 0;
}
