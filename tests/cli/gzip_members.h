// Reading back an archive made of gzip members, one record each.
#pragma once

#include <string>
#include <vector>

// Each member of `bytes` inflated on its own; empty when the bytes are not
// such a run of members.
std::vector<std::string> gzipMembersOf(const std::string& bytes);
