// Store failure paths: ignored resets, read-only files, failed seeds and link runs.

#include <gtest/gtest.h>

#include "db/statement.h"
#include "temp_db.h"

namespace corvantis::db {
namespace {

using testing::TempDbTest;

}  // namespace
}  // namespace corvantis::db
