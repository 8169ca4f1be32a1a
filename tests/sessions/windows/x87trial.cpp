// A stand-in for a DLL that sets the x87 unit's control word for itself when
// it is loaded, as some do: Qt loads it as a generic plugin (-plugin
// x87trial) while the application object is made, after the program's own
// start-up and before any conversion, and it leaves the unit at 53-bit
// precision, where Windows starts every thread. Where X87_TRIAL_NOTE names a
// file, it writes the control word it left there, so that the session knows
// it ran.

#include <QFile>
#include <QGenericPlugin>

class X87Trial : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "x87trial.json")

public:
    QObject* create(const QString&, const QString&) override
    {
        unsigned short control = 0;
        asm volatile("fnstcw %0" : "=m"(control));
        control = static_cast<unsigned short>((control & ~0x0300) | 0x0200);
        asm volatile("fldcw %0" : : "m"(control));
        QFile note(qEnvironmentVariable("X87_TRIAL_NOTE"));
        if (!note.fileName().isEmpty() && note.open(QIODevice::WriteOnly))
            note.write(QByteArray::number(control, 16));
        return new QObject;
    }
};

#include "x87trial.moc"
