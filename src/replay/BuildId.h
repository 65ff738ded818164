#pragma once
#include <string>

namespace replay {

/// Names the build whose simulation plays a run: a record replays exactly only with the same one.
const std::string& BuildId();

}  // namespace replay
