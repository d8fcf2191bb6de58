#pragma once

#include <QColor>
#include <QObject>
#include <QString>

// One entry of the chart's colour legend: a line's label and colour.
class ColorItem final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColorItem)

public:
    explicit ColorItem(QObject *parent = nullptr);
    ~ColorItem() override;

    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

private:
    QColor m_color{Qt::black};
    QString m_name{QLatin1String("")};
};
