#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/text.h"
#include "exchange/cursorset.h"
#include "exchange/theme.h"
#include "usecases/setfolder.h"

// Import, build and install of cursor sets, as the set window and the command line both do
// them. Each gives a SetOutcome: done with its report, NotOurs where only writing anyway
// (--force) would help, or Failed with the reason, nothing changed. No Qt.
namespace curedit {

// Empty when set may take what source holds; else the sentence why not: a source is only
// read, so the set may be neither the source nor inside it (after links).
Text sourceHoldsSet(const std::filesystem::path& source, const std::filesystem::path& set);

// The name an imported set takes when its source has none: the source folder's own name.
std::string setNameOfSource(const std::filesystem::path& source);

// The index.theme a set gets from an import of a source named sourceName: none (nullopt)
// when its own has a name; its own with Name added when it has none; else the source's
// description. existing is the set's own index.theme text, nullopt when it has none.
std::optional<std::string> importedIndexText(const std::optional<std::string>& existing,
                                             const SetInfo& source);

// The roles of source (a theme, a scheme or a folder of files) into set, its other roles
// kept: all of them or, on any failure, none; one undo step. The report lists the roles
// taken and those that could not be read.
SetOutcome importIntoSet(SetFolder& set, const std::filesystem::path& source);

// The set as read now, built into request.out. The roles that could not be read are added to
// the report.
SetOutcome buildFromSet(SetFolder& set, const BuildRequest& request);

// The theme a set is installed as unless the user names one: the set's own name when it may
// be a theme name, else kDefaultThemeName.
std::string themeNameOf(const SetInfo& info);

// The theme name the install proposes for a set: themeNameOf, or, when another folder of
// cursorThemeFolders() has a theme of that name which it would stand in for, that name
// (shortened if need be) with kTakenNameSuffix.
inline constexpr std::string_view kTakenNameSuffix = "-чб";
std::string proposedThemeName(const SetInfo& info, const std::filesystem::path& icons);

// The set as read now installed into icons/name (name empty: themeNameOf) with
// installSetIntoTheme, all of it or none. A set without a single cursor installs nothing and
// says so in the report's missing roles. Once installed, the report names every installed
// role by the set's file it came from.
SetOutcome installFromSet(SetFolder& set, std::string name, const std::filesystem::path& icons,
                          bool force);

}  // namespace curedit
