/*
 * Builds one shared string from GRUMPEL_BUILD_ID on first use.
 */
#include "replay/BuildId.h"

namespace replay {

const std::string& BuildId() {
    static const std::string id = GRUMPEL_BUILD_ID;
    return id;
}

}  // namespace replay
