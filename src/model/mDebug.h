#pragma once

// Whether the program runs inside its development environment; never here.
namespace mDebug {
inline bool InIDE() {
    return false;
}
} // namespace mDebug
