// Placeholder: the puzzle editor (being written).
#include "editor/puzzle_editor.h"

namespace sw {
PuzzleEditor::PuzzleEditor(Display& display, const Edition& edition, PuzzleFile& file)
    : display_(display), edition_(edition), file_(file) {}
EditorExit PuzzleEditor::run() { return EditorExit::Quit; }
}  // namespace sw
