#pragma once

#include <QString>

// A small tmpfs volume mounted over a folder for one test, so that free-space
// figures are known and a write can be made to fail by filling it. Mounting
// needs root; tests skip with Why() otherwise. The destructor unmounts it.
class SmallVolume {
public:
    SmallVolume() = default;
    ~SmallVolume();
    SmallVolume(const SmallVolume&) = delete;
    SmallVolume& operator=(const SmallVolume&) = delete;

    // Mounts a volume of the given size over folder (which must exist).
    // False, with the reason in Why(), when it cannot.
    bool Mount(const QString& folder, int kibibytes);
    void Unmount();
    QString Why() const { return why; }

    // Writes a filler file into the volume until nothing more fits.
    // False when not even the first bytes could be written.
    bool Fill() const;

private:
    QString point;
    QString why;
};
