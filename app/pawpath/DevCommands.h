// The developer console's commands for testers and scripts: the log upload and the access-code result.
#pragma once

#include <iosfwd>

#include "Options.h"

namespace pawpath {

// --upload-log: 0 when the server confirmed the transfer, 1 when the upload failed, 2 when it is not
// configured.
int UploadLogCommand(const Options& options, std::ostream& out, std::ostream& err);
// --devui-hash: reads one line (the code) from `in` and prints the result; 2 when not configured.
int DevuiHashCommand(const Options& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace pawpath
