<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl">
<context>
    <name>CommandLine</name>
    <message>
        <source>Convert temperatures between kelvin, Celsius and Fahrenheit.

The options every Qt program takes, such as -platform, -display
and -reverse, are also accepted; see ostra-varnik(1).</source>
        <translation>Przelicza temperatury między skalami Kelvina, Celsjusza i Fahrenheita.

Akceptowane są też opcje wspólne dla wszystkich programów Qt, takie jak
-platform, -display i -reverse; zob. ostra-varnik(1).</translation>
    </message>
    <message>
        <source>Displays this help and exits.</source>
        <translation>Wyświetla tę pomoc i kończy działanie.</translation>
    </message>
    <message>
        <source>Displays the version and exits.</source>
        <translation>Wyświetla wersję i kończy działanie.</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Więcej informacji: „%1 --help”.</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;.</source>
        <translation>nieznana opcja „%1”.</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;.</source>
        <translation>nieoczekiwany argument „%1”.</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>%1 is not set</source>
        <translation>zmienna %1 nie jest ustawiona</translation>
    </message>
    <message>
        <source>nothing answers at %1</source>
        <translation>nic nie odpowiada pod %1</translation>
    </message>
    <message>
        <source>no display to show the window on (%1, %2).</source>
        <translation>brak ekranu, na którym można pokazać okno (%1, %2).</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Cofnij</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Przywróć</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>W&amp;ytnij</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>S&amp;kopiuj</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Wklej</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Zaznacz wszystko</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>  About  Ostra Varnik</source>
        <translation>  O programie  Ostra Varnik</translation>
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
        <translation>Logo programu Ostra Varnik</translation>
    </message>
    <message>
        <source>Temperature Converter</source>
        <translation>Przelicznik temperatur</translation>
    </message>
    <message>
        <source>Home page</source>
        <translation>Strona domowa</translation>
    </message>
    <message>
        <source>Simple to use: Just change any field to update the others!</source>
        <translation>Proste: zmień dowolne pole, a pozostałe się dostosują!</translation>
    </message>
</context>
<context>
    <name>TTitleBar</name>
    <message>
        <source>Close</source>
        <translation>Zamknij</translation>
    </message>
</context>
<context>
    <name>TVarnikform</name>
    <message>
        <source>Quit</source>
        <translation>Zakończ</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Pomoc</translation>
    </message>
    <message>
        <source>Kelvin</source>
        <translation>Kelwiny</translation>
    </message>
    <message>
        <source>Degrees Celsius</source>
        <translation>Stopnie Celsjusza</translation>
    </message>
    <message>
        <source>Degrees Fahrenheit</source>
        <translation>Stopnie Fahrenheita</translation>
    </message>
</context>
</TS>
