#pragma once

namespace host {

// Starts SDL's video on a display people can see; false, with one line on
// standard error saying why, when there is none.
bool StartVideo();

}  // namespace host
