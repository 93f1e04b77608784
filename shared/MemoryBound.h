#pragma once
// How much memory the buffers of rows that keep coming may take (a followed file, a pipe, UDP):
// "--memory SIZE" on the command line, else the viewer's setting, else a quarter of the
// machine's memory.

#include <QString>

#include <cstdint>
#include <optional>

// A size as a user writes it: whole bytes, or a number of K, M, G or T (powers of 1024; "KB",
// "MiB" and lower case read the same), "512M", "2G", "1.5G". Nothing for anything else, for 0
// or less and beyond 2^62 bytes.
std::optional<std::int64_t> ParseMemorySize(const QString &Text);

// A quarter of the machine's physical memory; 1 GiB where the system does not tell it.
std::int64_t DefaultMemoryBound();

// The setting's key ("follow/memory", a size as ParseMemorySize reads it) in the viewer's
// settings.
extern const QString MemorySettingKey;

// Given when the command line gave a size, else the setting when it reads as one, else the
// default.
std::int64_t MemoryBound(const std::optional<std::int64_t> &Given);
