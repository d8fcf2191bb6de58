#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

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
    // How the name was made: a format and the names in it (a profile's
    // address, an engine, an area), which give way first when the name must
    // be shortened. Without them the name is shortened as one.
    QString format() const { return m_format; }
    QStringList parts() const { return m_parts; }
    void setParts(const QString &format, const QStringList &parts)
    {
        m_format = format;
        m_parts = parts;
    }

private:
    QColor m_color{Qt::black};
    QString m_name{QLatin1String("")};
    QString m_format;
    QStringList m_parts;
};
