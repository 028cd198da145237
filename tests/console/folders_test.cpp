/*
 * Checks the folder part taken from sample paths, then creates nested folders in a fresh temporary
 * directory and removes them again.
 */
#include "console/folders.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>  // mkdtemp
#include <unistd.h>  // rmdir

#include <string>

namespace skada {
namespace {

TEST(Folders, TheFolderPartOfAPath) {
  const struct {
    const char* path;
    const char* folder;
  } cases[] = {
      {"strid.sqlite", ""},
      {"data/strid.sqlite", "data"},
      {"/strid.sqlite", "/"},
      {"a//b/strid.sqlite", "a//b"},
      {"a/b//strid.sqlite", "a/b"},  // separators before the name are not the folder's
      {"a/b/", "a/b"},
  };
  for (const auto& c : cases) EXPECT_EQ(parentFolder(c.path), c.folder) << c.path;
}

TEST(Folders, MakesTheMissingFoldersAboveOneAnother) {
  // mkdtemp overwrites the X's in place, so this must be a writable array.
  char scratch[] = "/tmp/skada-folders-XXXXXX";
  ASSERT_NE(mkdtemp(scratch), nullptr);
  const std::string top = scratch;
  const std::string deep = top + "/a/b/c";
  EXPECT_FALSE(isFolder(top + "/a"));
  makeFolders(deep);
  EXPECT_TRUE(isFolder(deep));
  makeFolders(deep);  // already there: nothing to do
  EXPECT_TRUE(isFolder(deep));
  EXPECT_FALSE(isFolder(deep + "/saknas"));
  // Deepest first, since rmdir removes only empty folders; the last entry, "", is the scratch
  // folder itself, so its success also shows nothing else was left inside.
  for (const char* folder : {"/a/b/c", "/a/b", "/a", ""}) EXPECT_EQ(rmdir((top + folder).c_str()), 0) << folder;
}

}  // namespace
}  // namespace skada
