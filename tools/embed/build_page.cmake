# Runs the page build (Vite) into OUT_DIR; fails with a clear message when web/ was never set up.
if(NOT EXISTS ${WEB_DIR}/node_modules)
  message(FATAL_ERROR "web/node_modules is missing: run scripts/setup to install the page's packages")
endif()
find_program(NPM npm)
if(NOT NPM)
  message(FATAL_ERROR "npm is not installed: run scripts/setup")
endif()
execute_process(COMMAND ${NPM} run build --silent -- --outDir ${OUT_DIR} --emptyOutDir
                WORKING_DIRECTORY ${WEB_DIR} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the page build (npm run build in web/) failed")
endif()
file(TOUCH ${STAMP})
