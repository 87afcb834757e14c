/*
 * Builds the Qt style sheet for the program's widgets as one string, from fixed rules with the
 * theme colours set between them. StyleSheet lists the pieces in order and joins them, keeping no
 * state. The rules pick widgets by class name, such as WSide or QLabel, and by object name, such
 * as #submit or #desc, so renaming a class or an object elsewhere silently drops its styling. A
 * colour constant used in many rules, such as ColorAccent, changes them all together.
 */
#include "app/look/Theme.h"

#include <QStringList>

namespace Theme {

// Which rule wins follows CSS weight: an object name outweighs a class name, and between equal
// weights the later rule wins. So #time at 11px beats the 14px of the QLabel rule, while #course
// #name, with two object names, beats #name and makes the title bold but still takes its colour
// from #name. Inside #main, the rule #main QLabel outweighs a lone object name, so its colour
// applies there. Some sizes depend on each other: the slider's groove is 2px high, and margins of
// -5px above and below make room for the 2 + 5 + 5 = 12px handle shown on hover.
QString StyleSheet()
{
    // Each literal piece is followed by a theme colour; the last piece closes the sheet.
    const QStringList sheet{
        "Win {background: #000; border: 0px}WSide {background: ",
        ColorSide,
        "}#SHead {background: ",
        ColorAccent,
        "}#SHead QLabel {color: #FFF; font-size: 17px; font-weight:bold}QToolTip {font-family: vtfont; font-size: 12px; background: #222; color: #FFF; padding: 2px}QLabel, QPushButton, QCheckBox, QRadioButton {color: ",
        ColorDim,
        "; font-family: vtfont; font-size: 14px; padding: 0; border: none; outline: none; margin: 0}QCheckBox::indicator {border: 2px solid ",
        ColorDim,
        "; border-radius: 3px; background-color: #EEE; width: 10px; height: 10px; margin-left: 2px}QCheckBox::indicator:checked {background-color: ",
        ColorAccent,
        "}QGroupBox {border: 0; padding: 0; margin: 0}QRadioButton::indicator {border: 2px solid ",
        ColorDim,
        "; border-radius: 7px; background-color: #FFF; width: 10px; height: 10px}QRadioButton::indicator::checked {background-color: ",
        ColorAccent,
        "}QLineEdit, QTextEdit, QTimeEdit {padding: 0px; font-family: vtfont; font-size: 14px; background: transparent; color: ",
        ColorDim,
        "; border: 1px solid #777; border-radius: 3px;}QTimeEdit:focus, QLineEdit:focus, QTextEdit:focus {border: 1px solid ",
        ColorAccent,
        ";}QTimeEdit::up-arrow {image: url(:/img/arw_up.png)}QTimeEdit::down-arrow {image: url(:/img/arw_down.png)}#search QLineEdit {border-top: 0; border-right: 0; border-left: 0px; border-bottom: 1px solid #FFF; border-radius: 0; color: #FFF; padding-bottom: 5px}#search QLineEdit::focus {border-top: 0; border-right: 0; border-left: 0px; border-bottom: 1px solid #FFF; border-radius: 0;}QComboBox {font-size: 14px; padding: 4px; border: 1px solid #999; background: #FFF; color: #444}QComboBox:disabled {background: #CCC; color: #777}QComboBox::drop-down {width: 28px; height: 28px; border: 0}QComboBox::down-arrow {image: url(:/img/arrow_b.svg); width: 12px; height: 12px}QComboBox QAbstractItemView {selection-background-color: ",
        ColorAccent,
        "; selection-color: #FFF; border: 1px solid #999; background: #FFF; color: #444}QComboBox QAbstractItemView QScrollBar {background: #FFF}QComboBox QAbstractItemView QScrollBar::handle {background: #888}QScrollArea {background: transparent}QScrollArea > QWidget > QWidget {background: transparent}QScrollBar:horizontal {height: 2px; margin: 0}QScrollBar:vertical {width: 2px; margin: 0}QScrollBar::handle {background: #777}QScrollBar::add-line, QScrollBar::sub-line {border: 0; height: 0}QScrollBar::up-arrow, QScrollBar::down-arrow {border: 0; width: 0; height: 0}QScrollBar::add-page, QScrollBar::sub-page {background: none}QTextBrowser {background: #FFF; color: #000; border: 0; padding-top: 10px}QTextBrowser:focus {border: 0}QTextBrowser QScrollBar::handle {background: ",
        ColorAccent,
        "}QSlider {height: 12px}QSlider::groove:horizontal {background: #777; height: 2px}QSlider::handle {width: 0; height: 0; margin-top: -5px; margin-bottom: -5px; border-radius: 6px; background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 ",
        ColorHandleLight,
        ", stop:1 ",
        ColorHandleDark,
        ")}QSlider::handle:hover {width: 12px; height: 12px}QDialog {background-color: #222}QDialog > #head {padding: 7px; border-bottom: 1px solid #000; background: #222}QDialog > #btns {background: #000; padding-top: 1px;}QDialog > #btns QPushButton {color: #FFF; padding: 7px 0 10px; background: #222;}QDialog > #btns QPushButton::disabled {color: #AAA}QListWidget {border: none; show-decoration-selected: 0; outline: 0; font-family: vtfont; font-size: 15px; color: #FFF; background: transparent}QListWidget:item {border: none; outline: none; height: 35px; padding-left: 7px}QListWidget:item:selected {background: ",
        ColorAccent,
        "}QMenu {background-color: #222; padding: 1px}QMenu QFrame {background-color: #222}QMenu QLabel {color: #FFF; padding: 4px 50px 6px 5px; font-family: vtfont}QMenu QLabel:hover {background: ",
        ColorAccent,
        "}QMenu::item {color: #FFF; padding: 4px 50px 6px 5px; font-family: vtfont}QMenu::item:selected {background: ",
        ColorAccent,
        "}QSizeGrip {image: url(:/img/grip.svg); width: 16px; height: 16px}MError {background: rgba(0, 0, 0, 80%)}MError #Foot {border-radius: 5px; background: #DDD}MError #Btns {border-radius: 5px; background: #000}MError QPushButton {padding-top: 3px; padding-bottom: 5px; background: #DDD; color: #000; font-size: 13px}MLoad {background: rgba(0, 0, 0, 80%)}MLoad QPushButton {padding-top: 3px; padding-bottom: 5px; background: #DDD; color: #000; font-size: 13px; border-radius: 5px}#Body {background: #000}#submit {border-radius:5px; background: ",
        ColorSubmit,
        "}#submit QLabel {font-weight: bold; color: #FFF}#reset {background: ",
        ColorAlert,
        "; font-weight: bold; color: #FFF; border-radius: 5px; padding-top: 3px; padding-bottom: 6px; margin-top:15px}#error {color: ",
        ColorAlert,
        "}#main QLabel {color: #FFF}#sect {border-bottom: 1px solid #777; font-size: 16px; font-weight:bold; margin-bottom: 5px; color: ",
        ColorText,
        "}#name {font-size: 14px; color: ",
        ColorText,
        "}#time {font-size: 11px; color: ",
        ColorDim,
        "}#desc {font-size: 13px; color: ",
        ColorDim,
        "}#count {font-size: 11px; color: ",
        ColorDim,
        "}#course #name {font-size: 14px; font-weight: bold;}#course QPushButton {font-size: 12px; color: ",
        ColorText,
        "; background: ",
        ColorAccent,
        "; border-radius: 3px; padding: 2px 10px 4px}#pub {font-size: 13px; font-weight:bold; color: ",
        ColorDim,
        "}#size {font-size: 13px; font-weight:bold; color: ",
        ColorDim,
        "}WSegment > #head > #name {font-size: 15px; font-weight: bold}#group > #name {font-size: 14px; font-weight: bold}#more {font-size: 12px; padding: 2px 0 4px; color: ",
        ColorDim,
        "}"
    };
    // The separator is empty, so the pieces meet with nothing added: each literal has to bring its
    // own spaces, semicolons and braces. With a ColorSide of #111 the text would run "WSide
    // {background: #111}#SHead {background: ", and the next colour continues from there. The
    // constants stand in backgrounds, borders and gradient stops alike, so each must hold a colour
    // alone, without a semicolon. A brace lost in one piece also upsets the rules after it, since
    // Qt parses the joined text as a whole. The string is built anew at every call.
    return sheet.join(QString());
}

}  // namespace Theme
