#pragma once

#include <QString>

// The dark theme's colours, shared by the application style sheet and the
// widgets that colour themselves.
namespace Theme {
inline constexpr const char* ColorAccent = "#440099";
inline constexpr const char* ColorSide = "#110022";
inline constexpr const char* ColorText = "#FFF";
inline constexpr const char* ColorDim = "#999";
inline constexpr const char* ColorCurrentBack = "#223333";
inline constexpr const char* ColorCurrentText = "#FFF";
inline constexpr const char* ColorSubmit = "#00aa99";
inline constexpr const char* ColorAlert = "#bb0055";
inline constexpr const char* ColorHandleLight = "#d9d5e5";
inline constexpr const char* ColorHandleDark = "#6751a6";
inline constexpr const char* ColorLink = "#FF0";
// The search pane's busy indicator.
inline constexpr const char* ColorBusy = "#61D";
// Information bands of the download list: background and top border.
inline constexpr const char* ColorNoticeBack = "#402";
inline constexpr const char* ColorNoticeBorder = "#102";
// The slim line of what the learner has done of a course or an item: its
// filled part and the rest.
inline constexpr const char* ColorShare = ColorSubmit;
inline constexpr const char* ColorShareTrack = "#334";

// The one application-wide style sheet.
QString StyleSheet();
}  // namespace Theme
