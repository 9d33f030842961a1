#pragma once
// The shell application as the program builds it: the setup hook, the command dispatcher, and the
// end of the login session each time the window loads a page (a reload starts logged out) and when
// the page logs out.

#include "app/setup.h"
#include "commands/dispatch.h"
#include "commands/state.h"
#include "shell/shell.h"

namespace corvantis::app {

inline shell::Builder application_builder() {
  auto builder = shell::Builder::default_builder();
  builder.setup(setup_database)
      .invoke_handler(commands::dispatch_command)
      .on_page_load(commands::end_session)
      .on_session_end(commands::end_session);
  return builder;
}

}  // namespace corvantis::app
