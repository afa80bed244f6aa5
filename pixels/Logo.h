// The logo picture, PNG data built into the program, and the same picture
// prepared at build time at the size the window first shows it.
#pragma once

#include <span>

#include "PreparedPicture.h"

std::span<const unsigned char> LogoPng();
TPreparedPicture LogoAtFirstSize();
