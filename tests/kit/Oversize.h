#pragma once

#include <QString>

#include <cstdint>

// Files a reader that reads a file whole must stop short of: one larger than its bound that
// takes no disk, and one without end.
namespace zor::test {

// Makes path a file of `bytes` bytes, all of them a hole (sparse): no disk is taken. One that
// cannot be made fails the running test, and the answer is false.
bool WriteSparseFile(const QString& path, int64_t bytes);

// Makes path a link to /proc/self/pagemap: a regular file whose size says 0 and whose reads go
// on for hundreds of gigabytes (8 bytes for each page of the reader's address space). One that
// cannot be made fails the running test, and the answer is false.
bool LinkEndlessFile(const QString& path);

} // namespace zor::test
