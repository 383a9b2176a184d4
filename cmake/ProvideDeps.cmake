# Every library the engine stands on, gathered in one interface target.
find_package(box2d REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CURL REQUIRED)
find_package(CLI11 REQUIRED)
find_package(Threads REQUIRED)
find_package(Boost REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

add_library(deps_engine INTERFACE)
target_link_libraries(deps_engine INTERFACE
  box2d::box2d SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer
  nlohmann_json::nlohmann_json CURL::libcurl Threads::Threads Boost::headers PkgConfig::BULLET)
add_library(deps::engine ALIAS deps_engine)

# A real HTTP server on loopback, for the tests of the web client and the promotion list only.
if(BUILD_TESTING)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
