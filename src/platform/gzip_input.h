// Documents kept compressed with gzip (as many installed manuals are): decompressed with zlib
// as they are read.
#pragma once
#include <memory>
#include <string_view>

#include "platform/host_files.h"

namespace platform {

/// Whether a name ends in ".gz" (any case), the sign of a compressed document.
bool IsGzipName(std::string_view name);

/// Reads `compressed` decompressed: gzip members one after the other, or zlib data. Data that
/// is not valid ends the file where it goes wrong; what came before it is read.
std::unique_ptr<InputFile> DecompressingInput(std::unique_ptr<InputFile> compressed);

}  // namespace platform
