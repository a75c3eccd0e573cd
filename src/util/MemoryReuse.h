#pragma once

namespace cashbook {

// Keeps the memory of freed blocks in the process for the next ones. A ledger
// operation builds and drops megabytes of rows at a time (views, sorts, undo
// snapshots, reading a file); left to its defaults the allocator maps each
// large block afresh and hands freed memory back at once, so every operation
// pays again for touching new pages, which costs more than the work itself.
// Call once at the start of a program, before anything is allocated.
void keepFreedMemoryForReuse();

} // namespace cashbook
