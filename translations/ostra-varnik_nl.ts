<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl">
<context>
    <name>CommandLine</name>
    <message>
        <source>Convert temperatures between kelvin, Celsius and Fahrenheit.

The options every Qt program takes, such as -platform, -display
and -reverse, are also accepted; see ostra-varnik(1).</source>
        <translation>Rekent temperaturen om tussen kelvin, Celsius en Fahrenheit.

De opties die elk Qt-programma kent, zoals -platform, -display
en -reverse, worden ook geaccepteerd; zie ostra-varnik(1).</translation>
    </message>
    <message>
        <source>Displays this help and exits.</source>
        <translation>Toont deze hulptekst en sluit af.</translation>
    </message>
    <message>
        <source>Displays the version and exits.</source>
        <translation>Toont de versie en sluit af.</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Typ ‘%1 --help’ voor meer informatie.</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;.</source>
        <translation>onbekende optie ‘%1’.</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;.</source>
        <translation>onverwacht argument ‘%1’.</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>%1 is not set</source>
        <translation>%1 is niet ingesteld</translation>
    </message>
    <message>
        <source>nothing answers at %1</source>
        <translation>niets antwoordt op %1</translation>
    </message>
    <message>
        <source>no display to show the window on (%1, %2).</source>
        <translation>geen beeldscherm om het venster op te tonen (%1, %2).</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Ongedaan maken</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>Opnie&amp;uw</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Kni&amp;ppen</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopiëren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>P&amp;lakken</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Verwijderen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles selecteren</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>  About  Ostra Varnik</source>
        <translation>  Over  Ostra Varnik</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Ostra Varnik logo</source>
        <translation>Logo van Ostra Varnik</translation>
    </message>
    <message>
        <source>Temperature Converter</source>
        <translation>Temperatuurconverter</translation>
    </message>
    <message>
        <source>Home page</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>Simple to use: Just change any field to update the others!</source>
        <translation>Eenvoudig: wijzig een veld en de rest past zich aan!</translation>
    </message>
</context>
<context>
    <name>TTitleBar</name>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
</context>
<context>
    <name>TVarnikform</name>
    <message>
        <source>Quit</source>
        <translation>Afsluiten</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Kelvin</source>
        <translation>Kelvin</translation>
    </message>
    <message>
        <source>Degrees Celsius</source>
        <translation>Graden Celsius</translation>
    </message>
    <message>
        <source>Degrees Fahrenheit</source>
        <translation>Graden Fahrenheit</translation>
    </message>
</context>
</TS>
