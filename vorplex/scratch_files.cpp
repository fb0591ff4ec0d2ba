/*
 * Builds a scratch name from a fixed prefix, the process id, the attempt number and the extension.
 */
#include "vorplex/scratch_files.h"

namespace vorplex {

std::string scratchName(std::string_view extension, unsigned long processId,
                        int attempt) {
  return "vorplex-" + std::to_string(processId) + "-" +
         std::to_string(attempt) + std::string(extension);
}

}  // namespace vorplex
