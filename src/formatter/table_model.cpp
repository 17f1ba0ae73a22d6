#include "formatter/table_model.h"

namespace formatter {}  // namespace formatter
