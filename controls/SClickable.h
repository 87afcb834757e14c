#pragma once

#include <QProxyStyle>

// Makes a left click on a slider's groove move the handle straight to the
// clicked point instead of paging towards it.
class SClickable : public QProxyStyle {
    Q_OBJECT

public:
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
