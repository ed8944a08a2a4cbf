#pragma once

// How a guarded write puts its text into another application's input (WriteBackSession::Mode).
enum class WriteBackMode {
    // The text replaces the selected range.
    replaceSelection,
    // The selection stays and the text goes on a new line right after it.
    insertAfterSelection,
    // The text replaces the whole value of the input.
    replaceInput,
};
