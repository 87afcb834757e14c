#pragma once

// What a row of the metas table holds, told by its key. The id column names
// what the row is about.
struct MetaKeys {
    // A media item's playback position in seconds, or an exam's retake
    // moment with the wait imposed then (id: the item's identifier).
    static constexpr int Position = 0;
    // The latest user state object of a library entry (id: lid).
    static constexpr int UserState = 1;
    // A course picture the program fetched itself (id: its canonical path).
    static constexpr int Picture = 2;
    // The exam attempt in progress (id: the exam's identifier).
    static constexpr int Attempt = 3;
};
