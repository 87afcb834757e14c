#pragma once

#include <QMetaType>

class WMedia;

// A media row travels through queued signals (the decoder's Started, the
// side area's requests) as a plain tag. Every header that names WMedia* in
// a signal includes this one, so the pointer is declared the same way in
// every file, whether the row's class is complete there or not.
Q_DECLARE_OPAQUE_POINTER(WMedia*)
Q_DECLARE_METATYPE(WMedia*)
