// Placeholder: the puzzle file tool (being written).
#include <fstream>
int main(int argc, char** argv) {
  if (argc == 4) std::ofstream(argv[3], std::ios::binary);
  return 0;
}
