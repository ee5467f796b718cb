#pragma once
// Points the data folder (C:\Zeltan) at a folder of one test, restoring it afterwards.

#include <QByteArray>
#include <QString>

class DataFolder {
public:
    explicit DataFolder(const QString& path) : previous_(qgetenv("ZELTAN_DATA"))
    {
        qputenv("ZELTAN_DATA", path.toLocal8Bit());
    }
    ~DataFolder() { qputenv("ZELTAN_DATA", previous_); }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

private:
    QByteArray previous_;
};
