// One enumerated camera device: which driver serves it and the key it is bound to a camera slot by.
#pragma once

#include <QByteArray>
#include <QString>

class CameraInfo
{
public:
    static constexpr int KeyBytes = 64;
    static constexpr int AddressBytes = 128;

    CameraInfo();

    int index = -1;          // place in its driver's enumeration, from 0
    int secondIndex = -1;    // numbers the records of one network thermal device
    QString interfaceId;     // identity string of the driver class that serves the device
    char key[KeyBytes];      // 8-bit text, zero-terminated: serial number, address or channel key
    char address[AddressBytes];  // network identification of a thermal camera; zero otherwise
    int extraNumber = 0;
    QString extraText;       // channel name of a network thermal camera
    // The camera slot the registry opens the device as (0..7), known before the open, so a driver
    // that configures the device from the slot's settings has them at hand; -1 outside the registry.
    int cameraSlot = -1;

    // The key up to its terminating zero. Keys pass to and from QString as Latin-1, so any byte
    // survives the trip through GetSerialNumber, SN.db and the serial slots.
    QByteArray Key() const;
    // Stores at most KeyBytes - 1 bytes of `text` and zero-fills the rest.
    void SetKey(const QByteArray &text);
    QByteArray Address() const;
    void SetAddress(const QByteArray &text);
};
