# Writes OUT, a C++ file with the page's files as raw string literals (the
# table PageFiles of page.h). Run by the build: cmake -DIN=<page folder> -DOUT=<file> -P embed_page.cmake
set(files "index.html|/|text/html\; charset=utf-8"
          "board.css|/board.css|text/css\; charset=utf-8"
          "board.js|/board.js|text/javascript\; charset=utf-8")
set(body "// Made by board/embed_page.cmake from board/page/; do not edit.\n#include \"board/page.h\"\n\nconst PageFile PageFiles[] = {\n")
foreach(entry IN LISTS files)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 path)
  list(GET parts 2 type)
  file(READ "${IN}/${name}" text)
  string(FIND "${text}" ")page\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${name} holds the literal's end marker")
  endif()
  string(APPEND body "    {\"${path}\", \"${type}\", R\"page(${text})page\"},\n")
endforeach()
string(APPEND body "};\nconst int PageFileCount = sizeof PageFiles / sizeof PageFiles[0];\n")
file(WRITE "${OUT}.new" "${body}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
