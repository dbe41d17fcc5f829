#pragma once
// SPDX-License-Identifier: MIT
// The way into the puzzle editor: all the game needs of it.

namespace sw {

class Display;
class PuzzleFile;
struct Edition;

enum class EditorExit { Play, Quit };

// Runs the editor from entry (screen cleared, file opened in mode Editor) until "Play" (file
// closed, screen cleared) or "Quit" (text screen, lock-key byte 128).
EditorExit runPuzzleEditor(Display& display, const Edition& edition, PuzzleFile& file);

}  // namespace sw
