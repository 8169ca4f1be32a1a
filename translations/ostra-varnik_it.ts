<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>CommandLine</name>
    <message>
        <source>Convert temperatures between kelvin, Celsius and Fahrenheit.

The options every Qt program takes, such as -platform, -display
and -reverse, are also accepted; see ostra-varnik(1).</source>
        <translation>Converte le temperature tra kelvin, Celsius e Fahrenheit.

Sono accettate anche le opzioni comuni a ogni programma Qt, come
-platform, -display e -reverse; vedere ostra-varnik(1).</translation>
    </message>
    <message>
        <source>Displays this help and exits.</source>
        <translation>Mostra questo aiuto ed esce.</translation>
    </message>
    <message>
        <source>Displays the version and exits.</source>
        <translation>Mostra la versione ed esce.</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Usare «%1 --help» per maggiori informazioni.</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;.</source>
        <translation>opzione sconosciuta «%1».</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;.</source>
        <translation>argomento inatteso «%1».</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>%1 is not set</source>
        <translation>%1 non è impostata</translation>
    </message>
    <message>
        <source>nothing answers at %1</source>
        <translation>nulla risponde a %1</translation>
    </message>
    <message>
        <source>no display to show the window on (%1, %2).</source>
        <translation>nessuno schermo su cui mostrare la finestra (%1, %2).</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>Ann&amp;ulla</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rifai</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Taglia</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copia</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Incolla</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleziona tutto</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>  About  Ostra Varnik</source>
        <translation>  Informazioni su  Ostra Varnik</translation>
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
        <translation>Logo di Ostra Varnik</translation>
    </message>
    <message>
        <source>Temperature Converter</source>
        <translation>Convertitore di gradi</translation>
    </message>
    <message>
        <source>Home page</source>
        <translation>Sito web</translation>
    </message>
    <message>
        <source>Simple to use: Just change any field to update the others!</source>
        <translation>Facile da usare: cambia un campo e gli altri si adeguano!</translation>
    </message>
</context>
<context>
    <name>TTitleBar</name>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
</context>
<context>
    <name>TVarnikform</name>
    <message>
        <source>Quit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aiuto</translation>
    </message>
    <message>
        <source>Kelvin</source>
        <translation>Kelvin</translation>
    </message>
    <message>
        <source>Degrees Celsius</source>
        <translation>Gradi Celsius</translation>
    </message>
    <message>
        <source>Degrees Fahrenheit</source>
        <translation>Gradi Fahrenheit</translation>
    </message>
</context>
</TS>
