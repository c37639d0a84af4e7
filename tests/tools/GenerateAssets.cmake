# ctest fixture: every asset generated once into a clean folder, for the generator's tests.
#   cmake -DGENERATOR=asset_generator -DOUTPUT=folder -P GenerateAssets.cmake
file(REMOVE_RECURSE "${OUTPUT}")
file(MAKE_DIRECTORY "${OUTPUT}")
execute_process(COMMAND "${GENERATOR}" "${OUTPUT}" RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "asset_generator failed (${result})")
endif()
