<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutScreen</name>
    <message>
        <source>App version</source>
        <translation>App-Version</translation>
    </message>
    <message>
        <source>Documentation</source>
        <translation>Dokumentation</translation>
    </message>
    <message>
        <source>Changelog</source>
        <translation>Änderungsprotokoll</translation>
    </message>
</context>
<context>
    <name>AdvancedScreen</name>
    <message>
        <source>Automatic hardware acceleration</source>
        <translation>Automatische Hardwarebeschleunigung</translation>
    </message>
    <message>
        <source>Video encoding codec</source>
        <translation>Video-Codec</translation>
    </message>
    <message>
        <source>Which codec to choose</source>
        <translation>Welchen Codec wählen?</translation>
    </message>
    <message>
        <source>Target video FPS</source>
        <translation>Ziel-Bildrate für Videos</translation>
    </message>
    <message>
        <source>If the video fps is smaller than target fps, the fps won&apos;t chage</source>
        <translation>Ist die Bildrate des Videos kleiner als die Ziel-Bildrate, bleibt sie unverändert</translation>
    </message>
    <message>
        <source>Jobs at once</source>
        <translation>Gleichzeitige Aufträge</translation>
    </message>
    <message>
        <source>Automatic runs as many as the computer has cores. Pictures go side by side; a video, which uses every core already, runs alone.</source>
        <translation>Automatisch führt so viele aus, wie der Computer Kerne hat. Bilder laufen nebeneinander; ein Video, das bereits alle Kerne nutzt, läuft allein.</translation>
    </message>
    <message>
        <source>Retain image metadata (EXIF, IPTC)</source>
        <translation>Bild-Metadaten beibehalten (EXIF, IPTC)</translation>
    </message>
    <message>
        <source>Output image file size could be affected</source>
        <translation>Die Dateigröße der Ergebnisbilder kann sich dadurch ändern</translation>
    </message>
    <message>
        <source>Retain creation date</source>
        <translation>Erstellungsdatum beibehalten</translation>
    </message>
    <message>
        <source>The compressed file will have the same creation date as the original file.</source>
        <translation>Die komprimierte Datei erhält dasselbe Erstellungsdatum wie die Originaldatei.</translation>
    </message>
</context>
<context>
    <name>AdvancedSettings</name>
    <message>
        <source>H.264 plays almost everywhere: in every browser, on phones, TVs and older computers, and it encodes quickly.

H.265 (HEVC) makes files about a third smaller at the same quality, but takes longer to encode, and some browsers and older devices cannot play it.

WebM results always use VP9.</source>
        <translation>H.264 läuft fast überall: in jedem Browser, auf Telefonen, Fernsehern und älteren Computern, und es kodiert schnell.

H.265 (HEVC) macht Dateien bei gleicher Qualität etwa ein Drittel kleiner, braucht aber länger zum Kodieren, und manche Browser und ältere Geräte können es nicht abspielen.

WebM-Ergebnisse verwenden immer VP9.</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
</context>
<context>
    <name>AfterJobSteps</name>
    <message>
        <source>the result is not smaller than the input, so the input was kept and the result is beside it</source>
        <translation>das Ergebnis ist nicht kleiner als die Eingabe, daher wurde die Eingabe behalten und das Ergebnis liegt daneben</translation>
    </message>
    <message>
        <source>the input was kept because the result lost its transparency</source>
        <translation>die Eingabe wurde behalten, weil das Ergebnis seine Transparenz verloren hat</translation>
    </message>
    <message>
        <source>the input was kept because the result lost its colour depth</source>
        <translation>die Eingabe wurde behalten, weil das Ergebnis seine Farbtiefe verloren hat</translation>
    </message>
    <message>
        <source>the input is no longer where it was</source>
        <translation>die Eingabe ist nicht mehr dort, wo sie war</translation>
    </message>
    <message>
        <source>the input was kept because %1 while it was being compressed</source>
        <translation>die Eingabe wurde behalten, weil sie während der Komprimierung verändert wurde (%1)</translation>
    </message>
    <message>
        <source>the input was kept because it is read-only</source>
        <translation>die Eingabe wurde behalten, weil sie schreibgeschützt ist</translation>
    </message>
    <message>
        <source>the input was kept because another program is still writing it</source>
        <translation>die Eingabe wurde behalten, weil ein anderes Programm noch in sie schreibt</translation>
    </message>
    <message>
        <source>Not removed: </source>
        <translation>Nicht entfernt: </translation>
    </message>
    <message>
        <source>Not removed: the input could not be moved to the Trash: </source>
        <translation>Nicht entfernt: Die Eingabe konnte nicht in den Papierkorb verschoben werden: </translation>
    </message>
</context>
<context>
    <name>AlertDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>AppActions</name>
    <message>
        <source>Smaller videos, images and GIFs, made on your own computer.</source>
        <translation>Kleinere Videos, Bilder und GIFs, erstellt auf Ihrem eigenen Computer.</translation>
    </message>
</context>
<context>
    <name>AppearanceScreen</name>
    <message>
        <source>Application icon</source>
        <translation>Programmsymbol</translation>
    </message>
    <message>
        <source>Progress panel style</source>
        <translation>Stil der Fortschrittsanzeige</translation>
    </message>
    <message>
        <source>Show confetti when compression finishes</source>
        <translation>Konfetti zeigen, wenn die Komprimierung fertig ist</translation>
    </message>
    <message>
        <source>Needs the &lt;a href=&quot;https://www.raycast.com&quot;&gt;Raycast&lt;/a&gt; launcher, which opens raycast:// addresses.</source>
        <translation>Benötigt den Starter &lt;a href=&quot;https://www.raycast.com&quot;&gt;Raycast&lt;/a&gt;, der raycast://-Adressen öffnet.</translation>
    </message>
    <message>
        <source>Needs the Raycast launcher</source>
        <translation>Benötigt den Starter Raycast</translation>
    </message>
</context>
<context>
    <name>AppearanceSettings</name>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Sorrel Light</source>
        <translation>Fuchsrot hell</translation>
    </message>
    <message>
        <source>Sorrel Dark</source>
        <translation>Fuchsrot dunkel</translation>
    </message>
    <message>
        <source>Brisk</source>
        <translation>Frisch</translation>
    </message>
    <message>
        <source>No application on this computer opens raycast:// addresses, so there is nothing to show the confetti.</source>
        <translation>Kein Programm auf diesem Computer öffnet raycast://-Adressen, daher kann das Konfetti nirgends gezeigt werden.</translation>
    </message>
</context>
<context>
    <name>ArchiveExtractor</name>
    <message>
        <source>%1 already exists</source>
        <translation>%1 ist bereits vorhanden</translation>
    </message>
    <message>
        <source>Could not unpack %1: %2</source>
        <translation>%1 konnte nicht entpackt werden: %2</translation>
    </message>
    <message>
        <source>the folder %1 does not exist</source>
        <translation>der Ordner %1 ist nicht vorhanden</translation>
    </message>
    <message>
        <source>the entry &quot;%1&quot; has a name that is not valid UTF-8</source>
        <translation>der Name des Eintrags „%1“ ist kein gültiges UTF-8</translation>
    </message>
    <message>
        <source>the entry &quot;%1&quot; would be written outside the folder</source>
        <translation>der Eintrag „%1“ würde außerhalb des Ordners geschrieben</translation>
    </message>
    <message>
        <source>the link &quot;%1&quot; points outside the folder</source>
        <translation>die Verknüpfung „%1“ zeigt aus dem Ordner hinaus</translation>
    </message>
    <message>
        <source>the entry &quot;%1&quot; is not a file, folder or link</source>
        <translation>der Eintrag „%1“ ist weder Datei noch Ordner noch Verknüpfung</translation>
    </message>
    <message>
        <source>the archive is empty</source>
        <translation>das Archiv ist leer</translation>
    </message>
    <message>
        <source>could not move %1 into place</source>
        <translation>%1 konnte nicht an seinen Platz verschoben werden</translation>
    </message>
</context>
<context>
    <name>ByteCountText</name>
    <message>
        <source>%1 byte</source>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Byte</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: ovalith COMMAND [ARGS]

Commands:
  compress [--set KEY=VALUE]... PATH...   Compress videos, images and GIFs
  tools [status|install|reinstall]         Show or install ffmpeg, pngquant and the GIF encoder
  history [--json]                         Show the compression statistics and history
  open URL|FILE...                         Compress what ovalith:// URLs or files name
  watch [--add|--remove FOLDER | --list]   Compress new files in watched folders
  help                                     Show this help
  -V, --version                            Show the version and the tools&apos; versions

Run &apos;ovalith COMMAND --help&apos; for the options of a command.
</source>
        <translation>Aufruf: ovalith BEFEHL [ARGUMENTE]

Befehle:
  compress [--set KEY=VALUE]... PATH...   Videos, Bilder und GIFs komprimieren
  tools [status|install|reinstall]         ffmpeg, pngquant und den GIF-Encoder zeigen oder installieren
  history [--json]                         Komprimierungsstatistik und Verlauf zeigen
  open URL|FILE...                         Komprimieren, was ovalith://-URLs oder Dateien nennen
  watch [--add|--remove FOLDER | --list]   Neue Dateien in überwachten Ordnern komprimieren
  help                                     Diese Hilfe zeigen
  -V, --version                            Die Version und die Versionen der Werkzeuge zeigen

„ovalith BEFEHL --help“ zeigt die Optionen eines Befehls.
</translation>
    </message>
    <message>
        <source>ovalith: unknown command &quot;%1&quot;

</source>
        <translation>ovalith: unbekannter Befehl „%1“

</translation>
    </message>
    <message>
        <source>ovalith: cannot write to standard output: </source>
        <translation>ovalith: In die Standardausgabe kann nicht geschrieben werden: </translation>
    </message>
</context>
<context>
    <name>CommandlineHelper</name>
    <message>
        <source>Compression stopped</source>
        <translation>Komprimierung abgebrochen</translation>
    </message>
    <message>
        <source>%1 was stopped: The file size limit was reached (signal %2)</source>
        <translation>%1 wurde beendet: Die Dateigrößenbegrenzung wurde erreicht (Signal %2)</translation>
    </message>
    <message>
        <source>%1 was stopped by signal %2</source>
        <translation>%1 wurde durch Signal %2 beendet</translation>
    </message>
    <message>
        <source>%1 failed with exit status %2</source>
        <translation>%1 ist mit dem Exit-Status %2 fehlgeschlagen</translation>
    </message>
    <message>
        <source>No program is configured for this tool</source>
        <translation>Für dieses Werkzeug ist kein Programm eingerichtet</translation>
    </message>
    <message>
        <source>Could not start %1: %2</source>
        <translation>%1 konnte nicht gestartet werden: %2</translation>
    </message>
</context>
<context>
    <name>CompressBanners</name>
    <message>
        <source>%1. Please check your notification settings</source>
        <translation>%1. Bitte prüfen Sie Ihre Benachrichtigungseinstellungen</translation>
    </message>
</context>
<context>
    <name>CompressCommand</name>
    <message>
        <source>Usage: ovalith compress [options] PATH...

Compresses videos, images and GIFs with the options of the main window. Folders are expanded
one level; files that are not a supported video, image or GIF are skipped and listed. Results
are written next to the inputs (or into -o DIR) under the input&apos;s name plus --name-format.
Every option below applies to this run only; the stored preferences are never changed. Values
are accepted by name or label in any letter case, or by a beginning that names only one.

Options for the results:
</source>
        <translation>Aufruf: ovalith compress [Optionen] PFAD...

Komprimiert Videos, Bilder und GIFs mit den Optionen des Hauptfensters. Ordner werden eine
Ebene tief durchsucht; Dateien, die kein unterstütztes Video, Bild oder GIF sind, werden
übersprungen und aufgelistet. Ergebnisse werden neben die Eingaben (oder in -o DIR) unter dem
Namen der Eingabe plus --name-format geschrieben. Jede der folgenden Optionen gilt nur für
diesen Lauf; die gespeicherten Einstellungen ändern sich nie. Werte werden nach Name oder
Bezeichnung in beliebiger Schreibweise angenommen, oder nach einem eindeutigen Anfang.

Optionen für die Ergebnisse:
</translation>
    </message>
    <message>
        <source>      --fps N              Frame rate of videos made into GIFs (10 to 50, default 30).
      --preserve-transparency
                           Keep the alpha channel of videos that have one.
      --set KEY=VALUE      Use VALUE for the preference KEY in this run only (repeatable), with
                           the preference store&apos;s names and raw values, for example
                           --set videoQuality=Good --set outputImageFormat=webp. Options apply
                           in the order given; a later one wins.

Options for the run:
  -n, --dry-run            Show the jobs that would run (result names, routes and tool command
                           lines) without writing anything, creating a folder or starting a tool.
      --json               Print one JSON object per line on standard output: one per job as it
                           finishes (&quot;type&quot;: &quot;job&quot;) and a &quot;summary&quot; at the end (with --dry-run:
                           &quot;plan&quot; objects, then the summary). Progress and messages go to
                           standard error.
  -j, --jobs N             Run up to N jobs at once (1 runs them one after another; at most 16).
                           0, the default, takes as many as the cores Ovalith may use. Pictures
                           and GIFs go side by side; a video, which uses every core already,
                           runs with nothing beside it.
  -v, --verbose            Also print each ffmpeg command line on standard error.
  -h, --help               Show this help.

Progress is shown on the terminal: on standard output, or on standard error when standard output
is redirected.

Exit status: 0 when every job succeeded, 1 when any failed, 2 for a usage error.
</source>
        <translation>      --fps N              Bildrate von Videos, die zu GIFs werden (10 bis 50, Vorgabe 30).
      --preserve-transparency
                           Den Alphakanal von Videos behalten, die einen haben.
      --set KEY=VALUE      VALUE nur in diesem Lauf für die Einstellung KEY verwenden (wiederholbar),
                           mit den Namen und Rohwerten des Einstellungsspeichers, zum Beispiel
                           --set videoQuality=Good --set outputImageFormat=webp. Optionen gelten
                           in der angegebenen Reihenfolge; eine spätere gewinnt.

Optionen für den Lauf:
  -n, --dry-run            Die Aufträge zeigen, die laufen würden (Ergebnisnamen, Wege und
                           Befehlszeilen der Werkzeuge), ohne etwas zu schreiben, einen Ordner
                           anzulegen oder ein Werkzeug zu starten.
      --json               Ein JSON-Objekt pro Zeile auf der Standardausgabe ausgeben: eines je
                           fertigem Auftrag (&quot;type&quot;: &quot;job&quot;) und eine &quot;summary&quot; am Ende (mit
                           --dry-run: &quot;plan&quot;-Objekte, dann die Zusammenfassung). Fortschritt und
                           Meldungen gehen auf die Standardfehlerausgabe.
  -j, --jobs N             Bis zu N Aufträge gleichzeitig ausführen (1 führt sie nacheinander aus;
                           höchstens 16). 0, die Vorgabe, nimmt so viele, wie Ovalith Kerne
                           nutzen darf. Bilder und GIFs laufen nebeneinander; ein Video, das
                           bereits alle Kerne nutzt, läuft allein.
  -v, --verbose            Zusätzlich jede ffmpeg-Befehlszeile auf der Standardfehlerausgabe zeigen.
  -h, --help               Diese Hilfe zeigen.

Der Fortschritt erscheint im Terminal: auf der Standardausgabe, oder auf der
Standardfehlerausgabe, wenn die Standardausgabe umgeleitet ist.

Exit-Status: 0, wenn jeder Auftrag gelang, 1, wenn einer fehlschlug, 2 bei einem Aufruffehler.
</translation>
    </message>
    <message>
        <source>Unknown option &quot;%1&quot;</source>
        <translation>Unbekannte Option „%1“</translation>
    </message>
    <message>
        <source> needs a value</source>
        <translation> braucht einen Wert</translation>
    </message>
    <message>
        <source>The value of %1 is not valid UTF-8</source>
        <translation>Der Wert von %1 ist kein gültiges UTF-8</translation>
    </message>
    <message>
        <source>%1 takes no value</source>
        <translation>%1 nimmt keinen Wert an</translation>
    </message>
    <message>
        <source>--set needs KEY=VALUE</source>
        <translation>--set braucht KEY=VALUE</translation>
    </message>
    <message>
        <source>%1 needs a whole number from 0 (as many as the cores) to 16</source>
        <translation>%1 braucht eine ganze Zahl von 0 (so viele wie Kerne) bis 16</translation>
    </message>
    <message>
        <source>--fps needs a whole number from 10 to 50</source>
        <translation>--fps braucht eine ganze Zahl von 10 bis 50</translation>
    </message>
    <message>
        <source>%1; accepted: %2</source>
        <translation>%1; erlaubt: %2</translation>
    </message>
    <message>
        <source>ovalith compress: no files given (see &apos;ovalith compress --help&apos;)</source>
        <translation>ovalith compress: keine Dateien angegeben (siehe „ovalith compress --help“)</translation>
    </message>
    <message>
        <source>not a supported video, image or GIF</source>
        <translation>kein unterstütztes Video, Bild oder GIF</translation>
    </message>
    <message>
        <source>Nothing to compress.</source>
        <translation>Nichts zu komprimieren.</translation>
    </message>
    <message>
        <source>: compression stopped</source>
        <translation>: Komprimierung abgebrochen</translation>
    </message>
    <message>
        <source>Skipped %1: %2</source>
        <translation>Übersprungen: %1: %2</translation>
    </message>
    <message>
        <source>%1 succeeded, %2 failed; %3 saved in %4</source>
        <translation>%1 erfolgreich, %2 fehlgeschlagen; %3 gespart in %4</translation>
    </message>
</context>
<context>
    <name>CompressOptions</name>
    <message>
        <source>videos and GIFs only</source>
        <translation>nur Videos und GIFs</translation>
    </message>
    <message>
        <source>Quality of every result: videos, GIFs and images.</source>
        <translation>Qualität aller Ergebnisse: Videos, GIFs und Bilder.</translation>
    </message>
    <message>
        <source>Quality of video results.</source>
        <translation>Qualität der Video-Ergebnisse.</translation>
    </message>
    <message>
        <source>Quality of GIF results (videos made into GIFs, GIFs made smaller).</source>
        <translation>Qualität der GIF-Ergebnisse (zu GIFs gemachte Videos, verkleinerte GIFs).</translation>
    </message>
    <message>
        <source>Quality of image results.</source>
        <translation>Qualität der Bild-Ergebnisse.</translation>
    </message>
    <message>
        <source>Format of video results; gif makes videos into animated GIFs.</source>
        <translation>Format der Video-Ergebnisse; gif macht Videos zu animierten GIFs.</translation>
    </message>
    <message>
        <source>Format of image results.</source>
        <translation>Format der Bild-Ergebnisse.</translation>
    </message>
    <message>
        <source>Largest size of video results, named by the short side.</source>
        <translation>Größte Abmessung der Video-Ergebnisse, benannt nach der kurzen Seite.</translation>
    </message>
    <message>
        <source>Size of image results, as a share of the input&apos;s width.</source>
        <translation>Größe der Bild-Ergebnisse, als Anteil an der Breite der Eingabe.</translation>
    </message>
    <message>
        <source>Size of GIF results, as a share of the input&apos;s width.</source>
        <translation>Größe der GIF-Ergebnisse, als Anteil an der Breite der Eingabe.</translation>
    </message>
    <message>
        <source>Encoder of MP4 and same-format video results.</source>
        <translation>Encoder für MP4-Ergebnisse und Video-Ergebnisse im Format der Eingabe.</translation>
    </message>
    <message>
        <source>Frame-rate cap of video results.</source>
        <translation>Obergrenze der Bildrate von Video-Ergebnissen.</translation>
    </message>
    <message>
        <source>Make every result fit in SIZE, at the best quality that fits (found with trial encodes); an input that fits already is compressed as usual. SIZE is in bytes or with a unit: B, kB, MB, GB (powers of 1000), KiB, MiB, GiB (powers of 1024), as in 10MB, &quot;10 MB&quot; or 1.5MiB; off turns it off.</source>
        <translation>Jedes Ergebnis passend für SIZE machen, in der besten Qualität, die passt (durch Probekodierungen ermittelt); eine Eingabe, die schon passt, wird wie üblich komprimiert. SIZE ist in Byte oder mit einer Einheit: B, kB, MB, GB (Potenzen von 1000), KiB, MiB, GiB (Potenzen von 1024), wie in 10MB, &quot;10 MB&quot; oder 1.5MiB; off schaltet es aus.</translation>
    </message>
    <message>
        <source>Write the results into DIR (created when missing) instead of next to the inputs.</source>
        <translation>Die Ergebnisse in DIR schreiben (wird bei Bedarf angelegt) statt neben die Eingaben.</translation>
    </message>
    <message>
        <source>Add FORMAT to the results&apos; names; {date}, {time}, {datetime} and {timestamp} are replaced. Empty: results keep the input&apos;s name.</source>
        <translation>FORMAT an die Namen der Ergebnisse anhängen; {date}, {time}, {datetime} und {timestamp} werden ersetzt. Leer: Ergebnisse behalten den Namen der Eingabe.</translation>
    </message>
    <message>
        <source>Move each input to the Trash once its result is complete and good.</source>
        <translation>Jede Eingabe in den Papierkorb verschieben, sobald ihr Ergebnis vollständig und in Ordnung ist.</translation>
    </message>
    <message>
        <source>Carry images&apos; metadata (EXIF, GPS, IPTC, XMP) over to their results.</source>
        <translation>Die Metadaten von Bildern (EXIF, GPS, IPTC, XMP) in ihre Ergebnisse übernehmen.</translation>
    </message>
    <message>
        <source>Leave the sound out of video results.</source>
        <translation>Den Ton aus Video-Ergebnissen weglassen.</translation>
    </message>
    <message>
        <source>Unknown value &quot;%1&quot; for %2; accepted: %3</source>
        <translation>Unbekannter Wert „%1“ für %2; erlaubt: %3</translation>
    </message>
    <message>
        <source>Ambiguous value &quot;%1&quot; for %2 (it could be %3); accepted: %4</source>
        <translation>Mehrdeutiger Wert „%1“ für %2 (möglich: %3); erlaubt: %4</translation>
    </message>
    <message>
        <source> or </source>
        <translation> oder </translation>
    </message>
    <message>
        <source>%1 needs a folder</source>
        <translation>%1 braucht einen Ordner</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a folder</source>
        <translation>%1: „%2“ ist kein Ordner</translation>
    </message>
    <message>
        <source> (--no-%1 turns it off.)</source>
        <translation> (--no-%1 schaltet es aus.)</translation>
    </message>
    <message>
        <source>Video format</source>
        <translation>Videoformat</translation>
    </message>
    <message>
        <source>Video quality</source>
        <translation>Videoqualität</translation>
    </message>
    <message>
        <source>Video resolution</source>
        <translation>Videoauflösung</translation>
    </message>
    <message>
        <source>Gif quality</source>
        <translation>GIF-Qualität</translation>
    </message>
    <message>
        <source>Gif dimension</source>
        <translation>GIF-Abmessung</translation>
    </message>
    <message>
        <source>Image quality</source>
        <translation>Bildqualität</translation>
    </message>
    <message>
        <source>Image format</source>
        <translation>Bildformat</translation>
    </message>
    <message>
        <source>Image size</source>
        <translation>Bildgröße</translation>
    </message>
    <message>
        <source>Target size</source>
        <translation>Zielgröße</translation>
    </message>
    <message>
        <source>Output folder</source>
        <translation>Ausgabeordner</translation>
    </message>
</context>
<context>
    <name>CompressRun</name>
    <message>
        <source>Convert %1 files</source>
        <translation>%1 Dateien umwandeln</translation>
    </message>
    <message>
        <source>Compress %1 files</source>
        <translation>%1 Dateien komprimieren</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Umwandeln</translation>
    </message>
    <message>
        <source>Compress</source>
        <translation>Komprimieren</translation>
    </message>
    <message>
        <source>Compressing %1 files, %2 done %3%</source>
        <translation>%1 Dateien werden komprimiert, %2 fertig %3%</translation>
    </message>
    <message>
        <source>Compressing %1/%2 files %3%</source>
        <translation>Datei %1/%2 wird komprimiert %3%</translation>
    </message>
    <message>
        <source>Compressing %1%</source>
        <translation>Wird komprimiert %1%</translation>
    </message>
    <message>
        <source>Output file</source>
        <translation>Ergebnisdatei</translation>
    </message>
    <message>
        <source>Output files (%1)</source>
        <translation>Ergebnisdateien (%1)</translation>
    </message>
</context>
<context>
    <name>CompressView</name>
    <message>
        <source>Click to select videos / images / gifs</source>
        <translation>Klicken, um Videos / Bilder / GIFs auszuwählen</translation>
    </message>
    <message>
        <source>or</source>
        <translation>oder</translation>
    </message>
    <message>
        <source>drop them here</source>
        <translation>hier ablegen</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Anheften</translation>
    </message>
    <message>
        <source>💡 Taking too long? Get notified when it finishes</source>
        <translation>💡 Dauert es zu lange? Lassen Sie sich benachrichtigen, wenn es fertig ist</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Notify me</source>
        <translation>Benachrichtigen</translation>
    </message>
    <message>
        <source>Take me there</source>
        <translation>Dorthin</translation>
    </message>
    <message>
        <source>💛 Enjoy the app? Please review us on Product Hunt →</source>
        <translation>💛 Gefällt Ihnen die App? Bitte bewerten Sie uns auf Product Hunt →</translation>
    </message>
    <message>
        <source>Compress</source>
        <translation>Komprimieren</translation>
    </message>
</context>
<context>
    <name>CompressViewModel</name>
    <message>
        <source>Input file</source>
        <translation>Eingabedatei</translation>
    </message>
    <message>
        <source>Input files (%1)</source>
        <translation>Eingabedateien (%1)</translation>
    </message>
    <message>
        <source>Remove input files</source>
        <translation>Eingabedateien entfernen</translation>
    </message>
    <message>
        <source>Remove input file</source>
        <translation>Eingabedatei entfernen</translation>
    </message>
    <message>
        <source>Thumbnails are not shown for more than %1 files</source>
        <translation>Für mehr als %1 Dateien werden keine Vorschaubilder angezeigt</translation>
    </message>
    <message>
        <source>Pin window on top: On</source>
        <translation>Fenster im Vordergrund: Ein</translation>
    </message>
    <message>
        <source>Pin window on top: Off</source>
        <translation>Fenster im Vordergrund: Aus</translation>
    </message>
</context>
<context>
    <name>ContentKind</name>
    <message>
        <source>Matroska or WebM</source>
        <translation>Matroska oder WebM</translation>
    </message>
    <message>
        <source>MPEG-4 or QuickTime</source>
        <translation>MPEG-4 oder QuickTime</translation>
    </message>
    <message>
        <source>Flash Video</source>
        <translation>Flash-Video</translation>
    </message>
</context>
<context>
    <name>CreditsScreen</name>
    <message>
        <source>Ovalith is powered by awesome open source projects. Special thanks to:</source>
        <translation>Ovalith beruht auf großartigen Open-Source-Projekten. Besonderer Dank an:</translation>
    </message>
</context>
<context>
    <name>DecodeFailure</name>
    <message>
        <source>The image is too large to read: %1 × %2 pixels need %3 MB, and the image reader&apos;s limit is %4 MB</source>
        <translation>Das Bild ist zu groß zum Lesen: %1 × %2 Pixel brauchen %3 MB, und die Grenze des Bildlesers liegt bei %4 MB</translation>
    </message>
</context>
<context>
    <name>DeeplinkParser</name>
    <message>
        <source>Ignored fileNameFormat: </source>
        <translation>fileNameFormat ignoriert: </translation>
    </message>
    <message>
        <source>Skipped the command: targetSize &quot;%1&quot; is not a size (write it as 10MB, 10 MB or 1.5MiB)</source>
        <translation>Befehl übersprungen: targetSize „%1“ ist keine Größe (schreiben Sie 10MB, 10 MB oder 1.5MiB)</translation>
    </message>
    <message>
        <source>Skipped %1: the file name is not valid UTF-8 and cannot be processed.</source>
        <translation>Übersprungen: %1: Der Dateiname ist kein gültiges UTF-8 und kann nicht verarbeitet werden.</translation>
    </message>
    <message>
        <source>Skipped %1: the output folder %2 leads out of the home folder.</source>
        <translation>Übersprungen: %1: Der Ausgabeordner %2 führt aus dem persönlichen Ordner hinaus.</translation>
    </message>
</context>
<context>
    <name>DesktopServices</name>
    <message>
        <source>Preventing sleep while compressing</source>
        <translation>Ruhezustand während der Komprimierung verhindert</translation>
    </message>
</context>
<context>
    <name>DetailSheet</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Unable to load file</source>
        <translation>Datei kann nicht geladen werden</translation>
    </message>
</context>
<context>
    <name>DropZoneManager</name>
    <message>
        <source>Drop files here to compress</source>
        <translation>Dateien zum Komprimieren hier ablegen</translation>
    </message>
</context>
<context>
    <name>DropZoneScreen</name>
    <message>
        <source>Enable Drop Zone</source>
        <translation>Ablagefläche aktivieren</translation>
    </message>
    <message>
        <source>Output folder</source>
        <translation>Ausgabeordner</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Remove input file</source>
        <translation>Eingabedatei entfernen</translation>
    </message>
    <message>
        <source>Remove audio</source>
        <translation>Ton entfernen</translation>
    </message>
</context>
<context>
    <name>DropZoneSettings</name>
    <message>
        <source>Compression settings</source>
        <translation>Komprimierungseinstellungen</translation>
    </message>
    <message>
        <source>Last used settings</source>
        <translation>Zuletzt verwendete Einstellungen</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>Video quality</source>
        <translation>Videoqualität</translation>
    </message>
    <message>
        <source>Video resolution</source>
        <translation>Videoauflösung</translation>
    </message>
    <message>
        <source>Video format</source>
        <translation>Videoformat</translation>
    </message>
    <message>
        <source>Image quality</source>
        <translation>Bildqualität</translation>
    </message>
    <message>
        <source>Image format</source>
        <translation>Bildformat</translation>
    </message>
    <message>
        <source>Image size</source>
        <translation>Bildgröße</translation>
    </message>
    <message>
        <source>Gif quality</source>
        <translation>GIF-Qualität</translation>
    </message>
    <message>
        <source>Gif dimension</source>
        <translation>GIF-Abmessung</translation>
    </message>
    <message>
        <source>Output folder</source>
        <translation>Ausgabeordner</translation>
    </message>
</context>
<context>
    <name>DropZoneSupport</name>
    <message>
        <source>The drop zone needs an X11 session; this Wayland session does not let applications see drags from other windows.</source>
        <translation>Die Ablagefläche braucht eine X11-Sitzung; diese Wayland-Sitzung lässt Programme keine Ziehvorgänge aus anderen Fenstern sehen.</translation>
    </message>
    <message>
        <source>The drop zone needs the XFixes and XInput 2 extensions of the X server, and this display does not offer them.</source>
        <translation>Die Ablagefläche braucht die Erweiterungen XFixes und XInput 2 des X-Servers, und diese Anzeige bietet sie nicht.</translation>
    </message>
    <message>
        <source>The drop zone needs an X11 display, and none is available.</source>
        <translation>Die Ablagefläche braucht eine X11-Anzeige, und keine ist verfügbar.</translation>
    </message>
</context>
<context>
    <name>DropZoneWindow</name>
    <message>
        <source>Drop zone</source>
        <translation>Ablagefläche</translation>
    </message>
</context>
<context>
    <name>DryRun</name>
    <message numerus="yes">
        <source>%n job would run; nothing was written.</source>
        <translation>
            <numerusform>%n Auftrag würde laufen; nichts wurde geschrieben.</numerusform>
            <numerusform>%n Aufträge würden laufen; nichts wurde geschrieben.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n jobs would run; nothing was written.</source>
        <translation>
            <numerusform>%n Auftrag würde laufen; nichts wurde geschrieben.</numerusform>
            <numerusform>%n Aufträge würden laufen; nichts wurde geschrieben.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DurationText</name>
    <message numerus="yes">
        <source>%Ln day</source>
        <translation>
            <numerusform>%Ln Tag</numerusform>
            <numerusform>%Ln Tage</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln days</source>
        <translation>
            <numerusform>%Ln Tag</numerusform>
            <numerusform>%Ln Tage</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln hour</source>
        <translation>
            <numerusform>%Ln Stunde</numerusform>
            <numerusform>%Ln Stunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln hours</source>
        <translation>
            <numerusform>%Ln Stunde</numerusform>
            <numerusform>%Ln Stunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln minute</source>
        <translation>
            <numerusform>%Ln Minute</numerusform>
            <numerusform>%Ln Minuten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln minutes</source>
        <translation>
            <numerusform>%Ln Minute</numerusform>
            <numerusform>%Ln Minuten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln second</source>
        <translation>
            <numerusform>%Ln Sekunde</numerusform>
            <numerusform>%Ln Sekunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln seconds</source>
        <translation>
            <numerusform>%Ln Sekunde</numerusform>
            <numerusform>%Ln Sekunden</numerusform>
        </translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>EnumLabel</name>
    <message>
        <source>H.264 (Recommended)</source>
        <translation>H.264 (empfohlen)</translation>
    </message>
    <message>
        <source>Same as input</source>
        <translation>Wie die Eingabe</translation>
    </message>
    <message>
        <source>JPG</source>
        <translation>JPG</translation>
    </message>
    <message>
        <source>PNG</source>
        <translation>PNG</translation>
    </message>
    <message>
        <source>WebP</source>
        <translation>WebP</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>Höchste</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Good</source>
        <translation>Gut</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Append</source>
        <translation>Anhängen</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Compact</source>
        <translation>Kompakt</translation>
    </message>
    <message>
        <source>Expanded</source>
        <translation>Ausführlich</translation>
    </message>
    <message>
        <source>Same as main window</source>
        <translation>Wie im Hauptfenster</translation>
    </message>
    <message>
        <source>4K (2160p)</source>
        <translation>4K (2160p)</translation>
    </message>
    <message>
        <source>Full HD (1080p)</source>
        <translation>Full HD (1080p)</translation>
    </message>
    <message>
        <source>HD (720p)</source>
        <translation>HD (720p)</translation>
    </message>
    <message>
        <source>WebM</source>
        <translation>WebM</translation>
    </message>
    <message>
        <source>GIF</source>
        <translation>GIF</translation>
    </message>
    <message>
        <source>Acceptable</source>
        <translation>Annehmbar</translation>
    </message>
    <message>
        <source>Ultra HD</source>
        <translation>Ultra HD</translation>
    </message>
    <message>
        <source>Full HD</source>
        <translation>Full HD</translation>
    </message>
    <message>
        <source>Custom (%1)</source>
        <translation>Benutzerdefiniert (%1)</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Video and image</source>
        <translation>Video und Bild</translation>
    </message>
</context>
<context>
    <name>FileChoosers</name>
    <message>
        <source>Select videos, images or GIFs</source>
        <translation>Videos, Bilder oder GIFs auswählen</translation>
    </message>
    <message>
        <source>Videos, images and GIFs (*.mp4 *.m4v *.mov *.qt *.avi *.mpg *.mpeg *.m2v *.ts *.mts *.m2ts *.mkv *.webm *.wmv *.flv *.ogv *.3gp *.gif *.jpg *.jpeg *.png *.heic *.heif *.dng *.tif *.tiff *.svg *.webp *.bmp *.avif)</source>
        <translation>Videos, Bilder und GIFs (*.mp4 *.m4v *.mov *.qt *.avi *.mpg *.mpeg *.m2v *.ts *.mts *.m2ts *.mkv *.webm *.wmv *.flv *.ogv *.3gp *.gif *.jpg *.jpeg *.png *.heic *.heif *.dng *.tif *.tiff *.svg *.webp *.bmp *.avif)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Choose the output folder</source>
        <translation>Ausgabeordner wählen</translation>
    </message>
</context>
<context>
    <name>FileDownloader</name>
    <message>
        <source>This download has already been started</source>
        <translation>Dieser Download wurde bereits gestartet</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a valid download address</source>
        <translation>„%1“ ist keine gültige Download-Adresse</translation>
    </message>
    <message>
        <source>Refusing to download %1: only HTTPS addresses are used</source>
        <translation>%1 wird nicht heruntergeladen: Nur HTTPS-Adressen werden verwendet</translation>
    </message>
    <message>
        <source>Could not save the download in %1: %2</source>
        <translation>Der Download konnte nicht in %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>The download of %1 was cancelled</source>
        <translation>Der Download von %1 wurde abgebrochen</translation>
    </message>
    <message>
        <source>Refusing to download %1: it redirects to %2, which is not HTTPS</source>
        <translation>%1 wird nicht heruntergeladen: Es leitet auf %2 um, was kein HTTPS ist</translation>
    </message>
    <message>
        <source>Could not save the download of %1: %2</source>
        <translation>Der Download von %1 konnte nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>The server answered HTTP %1%2 for %3</source>
        <translation>Der Server antwortete mit HTTP %1%2 für %3</translation>
    </message>
    <message>
        <source>The download of %1 failed: %2</source>
        <translation>Der Download von %1 ist fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>The download of %1 ended early: %2 of %3 bytes arrived</source>
        <translation>Der Download von %1 endete vorzeitig: %2 von %3 Byte kamen an</translation>
    </message>
    <message>
        <source>Could not move the download to %1: a file already exists there</source>
        <translation>Der Download konnte nicht nach %1 verschoben werden: Dort ist bereits eine Datei</translation>
    </message>
    <message>
        <source>Could not move the download to %1: %2</source>
        <translation>Der Download konnte nicht nach %1 verschoben werden: %2</translation>
    </message>
</context>
<context>
    <name>FileManagementScreen</name>
    <message>
        <source>Remove input files after compressing</source>
        <translation>Eingabedateien nach dem Komprimieren entfernen</translation>
    </message>
    <message>
        <source>You can find the removed file in the Trash bin.</source>
        <translation>Die entfernte Datei finden Sie im Papierkorb.</translation>
    </message>
    <message>
        <source>Copy output files to clipboard</source>
        <translation>Ergebnisdateien in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Output file name format</source>
        <translation>Format des Ergebnisdateinamens</translation>
    </message>
    <message>
        <source>Available variables</source>
        <translation>Verfügbare Variablen</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>On drop files into main window</source>
        <translation>Beim Ablegen von Dateien im Hauptfenster</translation>
    </message>
    <message>
        <source>Hold Alt key to always append files.</source>
        <translation>Halten Sie die Alt-Taste gedrückt, um Dateien immer anzuhängen.</translation>
    </message>
    <message>
        <source>Do not generate preview thumbnail for more than</source>
        <translation>Keine Vorschaubilder erzeugen bei mehr als</translation>
    </message>
    <message>
        <source> files</source>
        <translation> Dateien</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Achtung!</translation>
    </message>
    <message>
        <source>Please note that the compressed video may not retain the same level of quality as the original. Therefore, it is advisable not to substitute the original video with its compressed version for storage purposes.

You can find the removed video in the Trash bin.</source>
        <translation>Bitte beachten Sie, dass das komprimierte Video womöglich nicht dieselbe Qualität wie das Original hat. Es ist daher ratsam, das Originalvideo zur Aufbewahrung nicht durch seine komprimierte Fassung zu ersetzen.

Das entfernte Video finden Sie im Papierkorb.</translation>
    </message>
    <message>
        <source>Understood</source>
        <translation>Verstanden</translation>
    </message>
    <message>
        <source>Invalid value</source>
        <translation>Ungültiger Wert</translation>
    </message>
    <message>
        <source>Value must be an positive integer</source>
        <translation>Der Wert muss eine positive ganze Zahl sein</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>FileManagementSettings</name>
    <message>
        <source>None: the input&apos;s name</source>
        <translation>Leer: Name der Eingabe</translation>
    </message>
    <message>
        <source>Available variables:
{timestamp} - Current unix timestamp
{datetime} - Current date and time in &quot;yyyy-MM-dd&apos;T&apos;HHmmss&quot; format
{date} - Current date in &quot;yyyy-MM-dd&quot; format
{time} - Current time in &quot;HHmmss&quot; format</source>
        <translation>Verfügbare Variablen:
{timestamp} – aktueller Unix-Zeitstempel
{datetime} – aktuelles Datum und Uhrzeit im Format &quot;yyyy-MM-dd&apos;T&apos;HHmmss&quot;
{date} – aktuelles Datum im Format &quot;yyyy-MM-dd&quot;
{time} – aktuelle Uhrzeit im Format &quot;HHmmss&quot;</translation>
    </message>
    <message>
        <source>Example: input1.mov → input1</source>
        <translation>Beispiel: input1.mov → input1</translation>
    </message>
    <message>
        <source>Example: input2.mov → </source>
        <translation>Beispiel: input2.mov → </translation>
    </message>
    <message>
        <source>Replace current files</source>
        <translation>Aktuelle Dateien ersetzen</translation>
    </message>
    <message>
        <source>Append new files</source>
        <translation>Neue Dateien anhängen</translation>
    </message>
</context>
<context>
    <name>FileRevealer</name>
    <message>
        <source>No file manager to show the file</source>
        <translation>Kein Dateimanager, um die Datei zu zeigen</translation>
    </message>
    <message>
        <source>The file is in %1</source>
        <translation>Die Datei liegt in %1</translation>
    </message>
</context>
<context>
    <name>FileStamp</name>
    <message>
        <source>it was replaced by another file</source>
        <translation>durch eine andere Datei ersetzt</translation>
    </message>
    <message>
        <source>its size and its modification time changed</source>
        <translation>Größe und Änderungszeitpunkt geändert</translation>
    </message>
    <message>
        <source>its size changed</source>
        <translation>Größe geändert</translation>
    </message>
    <message>
        <source>its modification time changed</source>
        <translation>Änderungszeitpunkt geändert</translation>
    </message>
</context>
<context>
    <name>FitTrials</name>
    <message>
        <source>The trial encodes have no folder to write in: %1</source>
        <translation>Die Probekodierungen haben keinen Ordner zum Schreiben: %1</translation>
    </message>
    <message>
        <source>%1 finished but wrote no result</source>
        <translation>%1 ist fertig, hat aber kein Ergebnis geschrieben</translation>
    </message>
</context>
<context>
    <name>FolderMonitor</name>
    <message>
        <source>the folder does not exist</source>
        <translation>der Ordner ist nicht vorhanden</translation>
    </message>
    <message>
        <source>it is not a folder</source>
        <translation>es ist kein Ordner</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>the system&apos;s limit of watched folders is reached (fs.inotify.max_user_watches)</source>
        <translation>die Systemgrenze für überwachte Ordner ist erreicht (fs.inotify.max_user_watches)</translation>
    </message>
    <message>
        <source>the system&apos;s limit of folder watchers is reached (fs.inotify.max_user_instances)</source>
        <translation>die Systemgrenze für Ordnerüberwachungen ist erreicht (fs.inotify.max_user_instances)</translation>
    </message>
    <message>
        <source>the folder was deleted</source>
        <translation>der Ordner wurde gelöscht</translation>
    </message>
    <message>
        <source>the folder was moved or renamed</source>
        <translation>der Ordner wurde verschoben oder umbenannt</translation>
    </message>
    <message>
        <source>its file system was unmounted</source>
        <translation>sein Dateisystem wurde ausgehängt</translation>
    </message>
    <message>
        <source>the folder can no longer be watched</source>
        <translation>der Ordner kann nicht mehr überwacht werden</translation>
    </message>
    <message>
        <source>Failed to fetch file list of %1: %2</source>
        <translation>Die Dateiliste von %1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Cannot watch %1: %2.</source>
        <translation>%1 kann nicht überwacht werden: %2.</translation>
    </message>
    <message>
        <source>Stopped watching %1: %2.</source>
        <translation>Überwachung von %1 beendet: %2.</translation>
    </message>
    <message>
        <source>Error listing directory contents of %1: %2</source>
        <translation>Fehler beim Auflisten des Inhalts von %1: %2</translation>
    </message>
    <message>
        <source>Skipped %1: the file name is not valid UTF-8 and cannot be processed.</source>
        <translation>Übersprungen: %1: Der Dateiname ist kein gültiges UTF-8 und kann nicht verarbeitet werden.</translation>
    </message>
</context>
<context>
    <name>FramePane</name>
    <message>
        <source>Unable to load file</source>
        <translation>Datei kann nicht geladen werden</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
</context>
<context>
    <name>GeneralScreen</name>
    <message>
        <source>Launch at login</source>
        <translation>Bei der Anmeldung starten</translation>
    </message>
    <message>
        <source>Notify when finish compressing</source>
        <translation>Benachrichtigen, wenn die Komprimierung fertig ist</translation>
    </message>
    <message>
        <source>Show taskbar icon</source>
        <translation>Symbol in der Taskleiste zeigen</translation>
    </message>
    <message>
        <source>Show tray icon</source>
        <translation>Symbol im Systembereich zeigen</translation>
    </message>
    <message>
        <source>Show main window at launch</source>
        <translation>Hauptfenster beim Start zeigen</translation>
    </message>
    <message>
        <source>Show main window shortcut</source>
        <translation>Tastenkürzel: Hauptfenster zeigen</translation>
    </message>
    <message>
        <source>Pin main window on top</source>
        <translation>Hauptfenster im Vordergrund halten</translation>
    </message>
    <message>
        <source>Toggle shortcut</source>
        <translation>Tastenkürzel zum Umschalten</translation>
    </message>
    <message>
        <source>Share anonymous analytics</source>
        <translation>Anonyme Nutzungsdaten teilen</translation>
    </message>
    <message>
        <source>Usage counts stay on this computer.</source>
        <translation>Die Nutzungszahlen bleiben auf diesem Computer.</translation>
    </message>
</context>
<context>
    <name>GeneralSettings</name>
    <message>
        <source>Global shortcuts are not available under Wayland: the desktop offers no global shortcuts through its portal, or they were declined.</source>
        <translation>Globale Tastenkürzel sind unter Wayland nicht verfügbar: Die Arbeitsumgebung bietet über ihr Portal keine an, oder sie wurden abgelehnt.</translation>
    </message>
    <message>
        <source>Global shortcuts need an X11 session, and this session has none.</source>
        <translation>Globale Tastenkürzel brauchen eine X11-Sitzung, und diese Sitzung hat keine.</translation>
    </message>
    <message>
        <source>pin the main window on top</source>
        <translation>das Hauptfenster im Vordergrund zu halten</translation>
    </message>
    <message>
        <source>show the main window</source>
        <translation>das Hauptfenster zu zeigen</translation>
    </message>
</context>
<context>
    <name>GifCommand</name>
    <message>
        <source>gifski setting is incorrect</source>
        <translation>Die gifski-Einstellung ist fehlerhaft</translation>
    </message>
</context>
<context>
    <name>GifFit</name>
    <message>
        <source>The picture&apos;s size could not be read, so no GIF can be planned to fit %1</source>
        <translation>Die Bildgröße konnte nicht gelesen werden, daher lässt sich kein GIF planen, das in %1 passt</translation>
    </message>
</context>
<context>
    <name>HistoryCommand</name>
    <message>
        <source>Usage: ovalith history [--json]

Shows the compression statistics and the history list, newest first, as the history window
does. The history is kept while &quot;shouldSaveCompressionHistory&quot; is on.

Options:
  --json      Print the counters and the records as one JSON object, for scripts. Records
              have the stored keys (id, fileName, originalSize, compressedSize, reducedSize,
              timeTaken, reducePercentage), newest first.
  -h, --help  Show this help.
</source>
        <translation>Aufruf: ovalith history [--json]

Zeigt die Komprimierungsstatistik und den Verlauf, das Neueste zuerst, wie das Verlaufsfenster.
Der Verlauf wird geführt, solange &quot;shouldSaveCompressionHistory&quot; eingeschaltet ist.

Optionen:
  --json      Die Zähler und die Einträge als ein JSON-Objekt ausgeben, für Skripte. Einträge
              haben die gespeicherten Schlüssel (id, fileName, originalSize, compressedSize,
              reducedSize, timeTaken, reducePercentage), das Neueste zuerst.
  -h, --help  Diese Hilfe zeigen.
</translation>
    </message>
    <message>
        <source>Total compressed files: </source>
        <translation>Komprimierte Dateien insgesamt: </translation>
    </message>
    <message>
        <source>Total reduced size: </source>
        <translation>Insgesamt eingespart: </translation>
    </message>
    <message>
        <source>Keep compression history: </source>
        <translation>Komprimierungsverlauf führen: </translation>
    </message>
    <message>
        <source>on</source>
        <translation>ein</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>No files has been compressed</source>
        <translation>Es wurden noch keine Dateien komprimiert</translation>
    </message>
    <message>
        <source>Your compression history will appear here.</source>
        <translation>Ihr Komprimierungsverlauf erscheint hier.</translation>
    </message>
    <message>
        <source>Latest compression: Data is stored locally on your device.</source>
        <translation>Letzte Komprimierungen: Die Daten werden lokal auf Ihrem Gerät gespeichert.</translation>
    </message>
    <message>
        <source>ovalith history: unknown argument &quot;%1&quot; (see &apos;ovalith history --help&apos;)</source>
        <translation>ovalith history: unbekanntes Argument „%1“ (siehe „ovalith history --help“)</translation>
    </message>
    <message>
        <source>%1 reduced (%2%)</source>
        <translation>%1 eingespart (%2 %)</translation>
    </message>
</context>
<context>
    <name>HistoryFile</name>
    <message>
        <source>Could not save the compression history (%1): %2. It was left as it was.</source>
        <translation>Der Komprimierungsverlauf (%1) konnte nicht gespeichert werden: %2. Er blieb, wie er war.</translation>
    </message>
    <message>
        <source>The compression history could not be read. It was kept as %1 and a new history was started.</source>
        <translation>Der Komprimierungsverlauf konnte nicht gelesen werden. Er wurde als %1 aufbewahrt, und ein neuer Verlauf wurde begonnen.</translation>
    </message>
</context>
<context>
    <name>HistoryListModel</name>
    <message>
        <source>%1 reduced (%2%)</source>
        <translation>%1 eingespart (%2 %)</translation>
    </message>
</context>
<context>
    <name>HistoryViewModel</name>
    <message>
        <source>Total compressed files: </source>
        <translation>Komprimierte Dateien insgesamt: </translation>
    </message>
    <message>
        <source>Total reduced size: </source>
        <translation>Insgesamt eingespart: </translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>Compression history</source>
        <translation>Komprimierungsverlauf</translation>
    </message>
    <message>
        <source>No files has been compressed</source>
        <translation>Es wurden noch keine Dateien komprimiert</translation>
    </message>
    <message>
        <source>Your compression history will appear here.</source>
        <translation>Ihr Komprimierungsverlauf erscheint hier.</translation>
    </message>
    <message>
        <source>Keep compression history</source>
        <translation>Komprimierungsverlauf führen</translation>
    </message>
    <message>
        <source>Disable this will also clear the compression history</source>
        <translation>Ausschalten löscht auch den Komprimierungsverlauf</translation>
    </message>
    <message>
        <source>Latest compression:</source>
        <translation>Letzte Komprimierungen:</translation>
    </message>
    <message>
        <source>Data is stored locally on your device.</source>
        <translation>Die Daten werden lokal auf Ihrem Gerät gespeichert.</translation>
    </message>
</context>
<context>
    <name>ImageCommand</name>
    <message>
        <source>pngquant setting is incorrect</source>
        <translation>Die pngquant-Einstellung ist fehlerhaft</translation>
    </message>
    <message>
        <source>FFmpeg setting is incorrect</source>
        <translation>Die FFmpeg-Einstellung ist fehlerhaft</translation>
    </message>
    <message>
        <source>pngquant did not write the image because the result would have been larger</source>
        <translation>pngquant hat das Bild nicht geschrieben, weil das Ergebnis größer geworden wäre</translation>
    </message>
    <message>
        <source>pngquant could not keep this image at the chosen quality, so no result was written; choose a lower image quality, or JPG or WebP</source>
        <translation>pngquant konnte dieses Bild nicht in der gewählten Qualität halten, daher wurde kein Ergebnis geschrieben; wählen Sie eine niedrigere Bildqualität, oder JPG oder WebP</translation>
    </message>
</context>
<context>
    <name>ImageMetadata</name>
    <message>
        <source>The result could not be read to add its metadata: %1</source>
        <translation>Das Ergebnis konnte zum Hinzufügen der Metadaten nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>The result could not be written with its metadata: %1</source>
        <translation>Das Ergebnis konnte nicht mit seinen Metadaten geschrieben werden: %1</translation>
    </message>
    <message>
        <source>Unable to create image sources.</source>
        <translation>Bildquellen können nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Unable to create image destination.</source>
        <translation>Bildziel kann nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Failed to finalize the image destination.</source>
        <translation>Das Bildziel konnte nicht abgeschlossen werden.</translation>
    </message>
    <message>
        <source>Unable to create image sources</source>
        <translation>Bildquellen können nicht erstellt werden</translation>
    </message>
    <message>
        <source>Unable to get image properties</source>
        <translation>Bildeigenschaften können nicht gelesen werden</translation>
    </message>
    <message>
        <source>Unable to create image destination</source>
        <translation>Bildziel kann nicht erstellt werden</translation>
    </message>
    <message>
        <source>Failed to finalize the image destination</source>
        <translation>Das Bildziel konnte nicht abgeschlossen werden</translation>
    </message>
</context>
<context>
    <name>ImageStructure</name>
    <message>
        <source>This WebP image is animated, and every result would keep only one frame; animated WebP images are left as they are</source>
        <translation>Dieses WebP-Bild ist animiert, und jedes Ergebnis behielte nur ein Einzelbild; animierte WebP-Bilder bleiben, wie sie sind</translation>
    </message>
    <message>
        <source>This PNG image is animated (APNG), and every result would keep only one frame; animated PNG images are left as they are</source>
        <translation>Dieses PNG-Bild ist animiert (APNG), und jedes Ergebnis behielte nur ein Einzelbild; animierte PNG-Bilder bleiben, wie sie sind</translation>
    </message>
    <message>
        <source>This TIFF image has %1 pages, and every result would keep only the first; multi-page TIFF images are left as they are</source>
        <translation>Dieses TIFF-Bild hat %1 Seiten, und jedes Ergebnis behielte nur die erste; mehrseitige TIFF-Bilder bleiben, wie sie sind</translation>
    </message>
</context>
<context>
    <name>InputGrid</name>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>You can change this settings anytime in Settings → File Management</source>
        <translation>Sie können diese Einstellungen jederzeit unter Einstellungen → Dateiverwaltung ändern</translation>
    </message>
    <message>
        <source>Unable to load file</source>
        <translation>Datei kann nicht geladen werden</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
</context>
<context>
    <name>InputList</name>
    <message>
        <source>not a regular file (a pipe, device or socket), which cannot be compressed</source>
        <translation>keine reguläre Datei (eine Pipe, ein Gerät oder ein Socket), die nicht komprimiert werden kann</translation>
    </message>
    <message>
        <source>the file name is not valid UTF-8 and cannot be processed</source>
        <translation>der Dateiname ist kein gültiges UTF-8 und kann nicht verarbeitet werden</translation>
    </message>
    <message>
        <source>no such file or folder</source>
        <translation>keine solche Datei und kein solcher Ordner</translation>
    </message>
    <message>
        <source>the folder cannot be read</source>
        <translation>der Ordner kann nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>InstallationManager</name>
    <message>
        <source>Could not create the tools folder %1</source>
        <translation>Der Werkzeugordner %1 konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>Could not move the tools folder %1 to the Trash</source>
        <translation>Der Werkzeugordner %1 konnte nicht in den Papierkorb verschoben werden</translation>
    </message>
    <message>
        <source> Install them yourself: </source>
        <translation> Installieren Sie sie selbst: </translation>
    </message>
    <message>
        <source>PackageKit is not available on this system.</source>
        <translation>PackageKit ist auf diesem System nicht verfügbar.</translation>
    </message>
    <message>
        <source>%1 installed, but %2 cannot be found on the PATH (%3).</source>
        <translation>%1 installiert, aber %2 ist im PATH (%3) nicht zu finden.</translation>
    </message>
    <message>
        <source>Could not move the old %1 to the Trash</source>
        <translation>Das alte %1 konnte nicht in den Papierkorb verschoben werden</translation>
    </message>
    <message>
        <source>Could not make a temporary folder: %1</source>
        <translation>Ein temporärer Ordner konnte nicht angelegt werden: %1</translation>
    </message>
    <message>
        <source>The checksum list %1 holds no checksums</source>
        <translation>Die Prüfsummenliste %1 enthält keine Prüfsummen</translation>
    </message>
    <message>
        <source>The archives cannot be checked: the server&apos;s checksum list was not loaded</source>
        <translation>Die Archive können nicht geprüft werden: Die Prüfsummenliste des Servers wurde nicht geladen</translation>
    </message>
    <message>
        <source>The server&apos;s checksum list has no entry for %1</source>
        <translation>Die Prüfsummenliste des Servers hat keinen Eintrag für %1</translation>
    </message>
    <message>
        <source>Could not read %1</source>
        <translation>%1 konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1 does not match its checksum in the server&apos;s list; it was not unpacked</source>
        <translation>%1 passt nicht zu seiner Prüfsumme in der Liste des Servers; es wurde nicht entpackt</translation>
    </message>
    <message>
        <source>Unpacking %1 did not produce the executable %2</source>
        <translation>Das Entpacken von %1 hat das Programm %2 nicht ergeben</translation>
    </message>
    <message>
        <source>These tools are still missing after the installation: %1</source>
        <translation>Diese Werkzeuge fehlen nach der Installation noch: %1</translation>
    </message>
    <message>
        <source>Missing: %1, and no download server is set.</source>
        <translation>Es fehlt: %1, und kein Download-Server ist eingestellt.</translation>
    </message>
    <message>
        <source> Install with your package manager: sudo apt-get install %1.</source>
        <translation> Installieren Sie mit Ihrer Paketverwaltung: sudo apt-get install %1.</translation>
    </message>
    <message>
        <source> Or name a download server: ovalith tools install --server URL.</source>
        <translation> Oder nennen Sie einen Download-Server: ovalith tools install --server URL.</translation>
    </message>
    <message>
        <source>The GIF encoder ovalith-gifski comes with Ovalith and belongs beside it in %1; reinstall Ovalith to restore it.</source>
        <translation>Der GIF-Encoder ovalith-gifski gehört zu Ovalith und liegt neben ihm in %1; installieren Sie Ovalith neu, um ihn wiederherzustellen.</translation>
    </message>
</context>
<context>
    <name>InstallerFace</name>
    <message>
        <source>Install Complete 🎉</source>
        <translation>Installation abgeschlossen 🎉</translation>
    </message>
    <message>
        <source>Sorry, something went wrong</source>
        <translation>Leider ist etwas schiefgegangen</translation>
    </message>
    <message>
        <source>We’re getting things ready for you.</source>
        <translation>Wir bereiten alles für Sie vor.</translation>
    </message>
    <message>
        <source>This usually takes a few minutes.</source>
        <translation>Das dauert meist ein paar Minuten.</translation>
    </message>
</context>
<context>
    <name>InstallerView</name>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Install with Package Manager</source>
        <translation>Mit der Paketverwaltung installieren</translation>
    </message>
    <message>
        <source>Or run this command in a terminal:</source>
        <translation>Oder führen Sie diesen Befehl in einem Terminal aus:</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
</context>
<context>
    <name>JobPlan</name>
    <message>
        <source>JPEG encoder, in process</source>
        <translation>JPEG-Encoder, im Programm</translation>
    </message>
    <message>
        <source>WebP encoder, in process</source>
        <translation>WebP-Encoder, im Programm</translation>
    </message>
    <message>
        <source>SVG renderer, in process</source>
        <translation>SVG-Renderer, im Programm</translation>
    </message>
    <message>
        <source>TIFF encoder, in process</source>
        <translation>TIFF-Encoder, im Programm</translation>
    </message>
    <message>
        <source>HEVC with alpha through ffmpeg</source>
        <translation>HEVC mit Alpha über ffmpeg</translation>
    </message>
    <message>
        <source>would fail: </source>
        <translation>würde fehlschlagen: </translation>
    </message>
    <message>
        <source>the run first checks that ffmpeg can encode HEVC with alpha</source>
        <translation>der Lauf prüft zuerst, ob ffmpeg HEVC mit Alpha kodieren kann</translation>
    </message>
    <message>
        <source>the run searches for the best result that fits in %1 with trial encodes; the command shown runs when the input fits already</source>
        <translation>der Lauf sucht mit Probekodierungen das beste Ergebnis, das in %1 passt; der gezeigte Befehl läuft, wenn die Eingabe schon passt</translation>
    </message>
    <message>
        <source>the tool reads a temporary JPEG copy of the input</source>
        <translation>das Werkzeug liest eine temporäre JPEG-Kopie der Eingabe</translation>
    </message>
</context>
<context>
    <name>JobQueue</name>
    <message>
        <source>Compression stopped</source>
        <translation>Komprimierung abgebrochen</translation>
    </message>
    <message>
        <source>File format is not supported</source>
        <translation>Das Dateiformat wird nicht unterstützt</translation>
    </message>
    <message>
        <source>The input changed while it was being compressed (%1), so its result was discarded</source>
        <translation>Die Eingabe wurde während der Komprimierung verändert (%1), daher wurde ihr Ergebnis verworfen</translation>
    </message>
    <message>
        <source>Compressing</source>
        <translation>Wird komprimiert</translation>
    </message>
</context>
<context>
    <name>JobResultLine</name>
    <message>
        <source>, saved </source>
        <translation>, gespart </translation>
    </message>
    <message>
        <source>, grew </source>
        <translation>, gewachsen </translation>
    </message>
    <message>
        <source>
  note: </source>
        <translation>
  Hinweis: </translation>
    </message>
</context>
<context>
    <name>JobSpec</name>
    <message>
        <source>The result&apos;s name was shortened to fit the file system&apos;s limit of %1 bytes</source>
        <translation>Der Name des Ergebnisses wurde gekürzt, damit er in die Grenze des Dateisystems von %1 Byte passt</translation>
    </message>
    <message>
        <source>The output file name format is too long for a file name</source>
        <translation>Das Format des Ergebnisdateinamens ist zu lang für einen Dateinamen</translation>
    </message>
</context>
<context>
    <name>JpegCoder</name>
    <message>
        <source>Failed to load image</source>
        <translation>Das Bild konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>Failed to encode JPEG image</source>
        <translation>Das JPEG-Bild konnte nicht kodiert werden</translation>
    </message>
    <message>
        <source>Failed to encode JPEG image: </source>
        <translation>Das JPEG-Bild konnte nicht kodiert werden: </translation>
    </message>
    <message>
        <source>Failed to write JPEG image: </source>
        <translation>Das JPEG-Bild konnte nicht geschrieben werden: </translation>
    </message>
</context>
<context>
    <name>LoginItem</name>
    <message>
        <source>Could not remove %1: %2</source>
        <translation>%1 konnte nicht entfernt werden: %2</translation>
    </message>
    <message>
        <source>Could not create the folder %1</source>
        <translation>Der Ordner %1 konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>About Ovalith</source>
        <translation>Über Ovalith</translation>
    </message>
    <message>
        <source>Main Window</source>
        <translation>Hauptfenster</translation>
    </message>
    <message>
        <source>Compression history</source>
        <translation>Komprimierungsverlauf</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>📘 Documentation</source>
        <translation>📘 Dokumentation</translation>
    </message>
    <message>
        <source>📝 Changelog</source>
        <translation>📝 Änderungsprotokoll</translation>
    </message>
    <message>
        <source>Keep this window open</source>
        <translation>Dieses Fenster offen lassen</translation>
    </message>
    <message>
        <source>Close this window will terminate the compression</source>
        <translation>Das Schließen dieses Fensters bricht die Komprimierung ab</translation>
    </message>
    <message>
        <source>Don&apos;t close</source>
        <translation>Nicht schließen</translation>
    </message>
    <message>
        <source>Close anyway</source>
        <translation>Trotzdem schließen</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
</context>
<context>
    <name>MonitoringEditor</name>
    <message>
        <source>Remove audio</source>
        <translation>Ton entfernen</translation>
    </message>
    <message>
        <source>Remove input file</source>
        <translation>Eingabedatei entfernen</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Target size</source>
        <translation>Zielgröße</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Output file name format</source>
        <translation>Format des Ergebnisdateinamens</translation>
    </message>
    <message>
        <source>Available variables</source>
        <translation>Verfügbare Variablen</translation>
    </message>
    <message>
        <source>Available variables:
</source>
        <translation>Verfügbare Variablen:
</translation>
    </message>
</context>
<context>
    <name>MonitoringScreen</name>
    <message>
        <source>Add a folder to start monitoring</source>
        <translation>Fügen Sie einen Ordner hinzu, um die Überwachung zu beginnen</translation>
    </message>
    <message>
        <source>Add folder</source>
        <translation>Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
</context>
<context>
    <name>NotchViewModel</name>
    <message>
        <source>Saved to </source>
        <translation>Gespeichert in </translation>
    </message>
    <message>
        <source>Saved as </source>
        <translation>Gespeichert als </translation>
    </message>
    <message numerus="yes">
        <source>%n file</source>
        <translation>
            <numerusform>%n Datei</numerusform>
            <numerusform>%n Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n Datei</numerusform>
            <numerusform>%n Dateien</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NotchWindow</name>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Show results</source>
        <translation>Ergebnisse zeigen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Minimise</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>NotificationAccess</name>
    <message>
        <source>There is no session bus</source>
        <translation>Es gibt keinen Sitzungsbus</translation>
    </message>
    <message>
        <source>No notification server answered</source>
        <translation>Kein Benachrichtigungsdienst hat geantwortet</translation>
    </message>
</context>
<context>
    <name>Notifier</name>
    <message>
        <source>Show</source>
        <translation>Zeigen</translation>
    </message>
</context>
<context>
    <name>OnboardingDoneStep</name>
    <message>
        <source>Well done! You have finished the onboarding 🚀</source>
        <translation>Gut gemacht! Sie haben die Einführung abgeschlossen 🚀</translation>
    </message>
    <message>
        <source>Learn more about what Ovalith can do in the &lt;a href=&quot;documentation&quot;&gt;documentation&lt;/a&gt;</source>
        <translation>Mehr darüber, was Ovalith kann, steht in der &lt;a href=&quot;documentation&quot;&gt;Dokumentation&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Learn more about what Ovalith can do in the documentation</source>
        <translation>Mehr darüber, was Ovalith kann, steht in der Dokumentation</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Fortfahren</translation>
    </message>
</context>
<context>
    <name>OnboardingStartStep</name>
    <message>
        <source>Welcome to</source>
        <translation>Willkommen bei</translation>
    </message>
    <message>
        <source>Make your videos, images and GIFs smaller, right on your computer.</source>
        <translation>Machen Sie Ihre Videos, Bilder und GIFs kleiner, direkt auf Ihrem Computer.</translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Los geht’s</translation>
    </message>
</context>
<context>
    <name>OnboardingViewModel</name>
    <message>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installieren</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
</context>
<context>
    <name>OpenCommand</name>
    <message>
        <source>Usage: ovalith open [--dry-run] [--json] [--verbose] [--] URL|FILE...

Compresses what the URLs name, in the background runner, as the desktop does when another
program sends them:
  ovalith://open?path=/path/a.mov|/path/folder&amp;quality=good&amp;format=webm
  file:///path/clip.mov   or a plain path: compressed with the fixed default options
Options of &quot;open&quot;: quality, videoFormat, imageFormat, format, removeAudio, outputFolder
(inside your home folder), removeInputFile, fileNameFormat, targetSize (a size every result
must fit in: 10MB, 10%20MB, 1.5MiB; a malformed one gives no jobs). Paths must be absolute.
&quot;ovalith://import&quot; needs the main window and does nothing here.

Options:
  -n, --dry-run  Show the jobs that would run (result names, routes and tool command lines)
                 without writing anything, creating a folder or starting a tool.
  --json         Print one JSON object per line on standard output: one per job as it finishes
                 (&quot;type&quot;: &quot;job&quot;) and a &quot;summary&quot; at the end (with --dry-run: &quot;plan&quot; objects,
                 then the summary); messages go to standard error.
  -v, --verbose  Also print each ffmpeg command line on standard error.
  -h, --help     Show this help.
  --             Take every later argument as a URL or file, even when it starts with &quot;-&quot;.

Exit status: 0 when every job succeeded, 1 when any failed or nothing was found, 2 for a usage
error.
</source>
        <translation>Aufruf: ovalith open [--dry-run] [--json] [--verbose] [--] URL|DATEI...

Komprimiert, was die URLs nennen, im Hintergrund, wie es die Arbeitsumgebung tut, wenn ein
anderes Programm sie schickt:
  ovalith://open?path=/path/a.mov|/path/folder&amp;quality=good&amp;format=webm
  file:///path/clip.mov   oder ein einfacher Pfad: mit den festen Standardoptionen komprimiert
Optionen von &quot;open&quot;: quality, videoFormat, imageFormat, format, removeAudio, outputFolder
(innerhalb Ihres persönlichen Ordners), removeInputFile, fileNameFormat, targetSize (eine Größe,
in die jedes Ergebnis passen muss: 10MB, 10%20MB, 1.5MiB; eine fehlerhafte ergibt keine
Aufträge). Pfade müssen absolut sein. &quot;ovalith://import&quot; braucht das Hauptfenster und tut hier
nichts.

Optionen:
  -n, --dry-run  Die Aufträge zeigen, die laufen würden (Ergebnisnamen, Wege und Befehlszeilen
                 der Werkzeuge), ohne etwas zu schreiben, einen Ordner anzulegen oder ein
                 Werkzeug zu starten.
  --json         Ein JSON-Objekt pro Zeile auf der Standardausgabe ausgeben: eines je fertigem
                 Auftrag (&quot;type&quot;: &quot;job&quot;) und eine &quot;summary&quot; am Ende (mit --dry-run: &quot;plan&quot;-
                 Objekte, dann die Zusammenfassung); Meldungen gehen auf die Standardfehlerausgabe.
  -v, --verbose  Zusätzlich jede ffmpeg-Befehlszeile auf der Standardfehlerausgabe zeigen.
  -h, --help     Diese Hilfe zeigen.
  --             Jedes weitere Argument als URL oder Datei nehmen, auch wenn es mit &quot;-&quot; beginnt.

Exit-Status: 0, wenn jeder Auftrag gelang, 1, wenn einer fehlschlug oder nichts gefunden wurde,
2 bei einem Aufruffehler.
</translation>
    </message>
    <message>
        <source>ovalith open: unknown option &quot;%1&quot; (see &apos;ovalith open --help&apos;)</source>
        <translation>ovalith open: unbekannte Option „%1“ (siehe „ovalith open --help“)</translation>
    </message>
    <message>
        <source>ovalith open: nothing to open (see &apos;ovalith open --help&apos;)</source>
        <translation>ovalith open: nichts zu öffnen (siehe „ovalith open --help“)</translation>
    </message>
    <message>
        <source>&quot;import&quot; hands files to the main window</source>
        <translation>„import“ übergibt Dateien an das Hauptfenster</translation>
    </message>
    <message>
        <source>no files to compress</source>
        <translation>keine Dateien zu komprimieren</translation>
    </message>
    <message>
        <source>Nothing to compress.</source>
        <translation>Nichts zu komprimieren.</translation>
    </message>
    <message>
        <source>: compression stopped</source>
        <translation>: Komprimierung abgebrochen</translation>
    </message>
    <message>
        <source>Skipped %1: %2</source>
        <translation>Übersprungen: %1: %2</translation>
    </message>
    <message>
        <source>%1 succeeded, %2 failed</source>
        <translation>%1 erfolgreich, %2 fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>OptionPanel</name>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>FPS</source>
        <translation>Bildrate</translation>
    </message>
    <message>
        <source>Preserve transparency</source>
        <translation>Transparenz erhalten</translation>
    </message>
    <message>
        <source>Remove audio</source>
        <translation>Ton entfernen</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>GIF</source>
        <translation>GIF</translation>
    </message>
    <message>
        <source>Custom target size</source>
        <translation>Eigene Zielgröße</translation>
    </message>
    <message>
        <source>12 MB</source>
        <translation>12 MB</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Remove input file</source>
        <translation>Eingabedatei entfernen</translation>
    </message>
</context>
<context>
    <name>OutputGuard</name>
    <message>
        <source>%1 is named as %2 but holds %3; give it the extension of what it holds to compress it</source>
        <translation>%1 ist als %2 benannt, enthält aber %3; geben Sie ihm die Endung seines Inhalts, um es zu komprimieren</translation>
    </message>
    <message>
        <source>a video (%1)</source>
        <translation>ein Video (%1)</translation>
    </message>
    <message>
        <source>a GIF</source>
        <translation>ein GIF</translation>
    </message>
    <message>
        <source>a %1 image</source>
        <translation>ein %1-Bild</translation>
    </message>
    <message>
        <source>an image</source>
        <translation>ein Bild</translation>
    </message>
    <message>
        <source>a still image</source>
        <translation>ein Standbild</translation>
    </message>
    <message>
        <source>an animated GIF</source>
        <translation>ein animiertes GIF</translation>
    </message>
    <message>
        <source>a video</source>
        <translation>ein Video</translation>
    </message>
    <message>
        <source>Input file does not exist</source>
        <translation>Die Eingabedatei ist nicht vorhanden</translation>
    </message>
    <message>
        <source>Input is a folder, not a file</source>
        <translation>Die Eingabe ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>Input is not a regular file (a pipe, device or socket) and cannot be compressed</source>
        <translation>Die Eingabe ist keine reguläre Datei (eine Pipe, ein Gerät oder ein Socket) und kann nicht komprimiert werden</translation>
    </message>
    <message>
        <source>Input file cannot be read (permission denied)</source>
        <translation>Die Eingabedatei kann nicht gelesen werden (Zugriff verweigert)</translation>
    </message>
    <message>
        <source>Input file is empty</source>
        <translation>Die Eingabedatei ist leer</translation>
    </message>
    <message>
        <source>Cannot write into the output folder %1: %2</source>
        <translation>In den Ausgabeordner %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>%1 appeared while the job ran, so the result is named %2</source>
        <translation>%1 ist während des Auftrags entstanden, daher heißt das Ergebnis %2</translation>
    </message>
    <message>
        <source>The result could not be moved to %1: %2</source>
        <translation>Das Ergebnis konnte nicht nach %1 verschoben werden: %2</translation>
    </message>
</context>
<context>
    <name>OutputSettings</name>
    <message>
        <source>The output folder contains a NUL character</source>
        <translation>Der Ausgabeordner enthält ein NUL-Zeichen</translation>
    </message>
    <message>
        <source>The output folder &quot;%1&quot; is not an absolute local folder (it must start with &quot;/&quot;)</source>
        <translation>Der Ausgabeordner „%1“ ist kein absoluter lokaler Ordner (er muss mit „/“ beginnen)</translation>
    </message>
    <message>
        <source>The output file name format &quot;%1&quot; may not contain &quot;/&quot; or control characters</source>
        <translation>Das Format des Ergebnisdateinamens „%1“ darf kein „/“ und keine Steuerzeichen enthalten</translation>
    </message>
</context>
<context>
    <name>PackageKitInstaller</name>
    <message>
        <source>PackageKit is not available on this system</source>
        <translation>PackageKit ist auf diesem System nicht verfügbar</translation>
    </message>
    <message>
        <source>Installing %1 was cancelled</source>
        <translation>Die Installation von %1 wurde abgebrochen</translation>
    </message>
    <message>
        <source>PackageKit did not start a transaction: %1</source>
        <translation>PackageKit hat keine Transaktion begonnen: %1</translation>
    </message>
    <message>
        <source>PackageKit refused %1: %2</source>
        <translation>PackageKit hat %1 abgelehnt: %2</translation>
    </message>
    <message>
        <source>look up</source>
        <translation>nachschlagen</translation>
    </message>
    <message>
        <source>install</source>
        <translation>installieren</translation>
    </message>
    <message>
        <source>The system did not authorise installing %1</source>
        <translation>Das System hat die Installation von %1 nicht erlaubt</translation>
    </message>
    <message>
        <source>PackageKit could not %1 %2: %3</source>
        <translation>PackageKit konnte %2 nicht %1: %3</translation>
    </message>
    <message>
        <source>PackageKit could not %1 %2</source>
        <translation>PackageKit konnte %2 nicht %1</translation>
    </message>
    <message>
        <source>The system&apos;s package sources have no package named %1</source>
        <translation>Die Paketquellen des Systems haben kein Paket namens %1</translation>
    </message>
</context>
<context>
    <name>PhotoFit</name>
    <message>
        <source>Failed to load image %1</source>
        <translation>Das Bild %1 konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>Failed to write the image: </source>
        <translation>Das Bild konnte nicht geschrieben werden: </translation>
    </message>
    <message>
        <source>Failed to encode JPEG image: </source>
        <translation>Das JPEG-Bild konnte nicht kodiert werden: </translation>
    </message>
    <message>
        <source>Failed to encode WebP image: </source>
        <translation>Das WebP-Bild konnte nicht kodiert werden: </translation>
    </message>
    <message>
        <source>Failed to prepare the image for pngquant: </source>
        <translation>Das Bild konnte nicht für pngquant vorbereitet werden: </translation>
    </message>
</context>
<context>
    <name>PictureResult</name>
    <message>
        <source>Unable to load file</source>
        <translation>Datei kann nicht geladen werden</translation>
    </message>
</context>
<context>
    <name>PortalGlobalShortcuts</name>
    <message>
        <source>Show the main window</source>
        <translation>Hauptfenster zeigen</translation>
    </message>
    <message>
        <source>Pin the main window on top, or unpin it</source>
        <translation>Hauptfenster im Vordergrund halten oder lösen</translation>
    </message>
</context>
<context>
    <name>PreferenceOverrides</name>
    <message>
        <source> (any letter case)</source>
        <translation> (beliebige Schreibweise)</translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation>eine ganze Zahl</translation>
    </message>
    <message>
        <source>a whole number from 0 (as many as the cores) to 16</source>
        <translation>eine ganze Zahl von 0 (so viele wie Kerne) bis 16</translation>
    </message>
    <message>
        <source>an absolute local folder path (starting with &quot;/&quot;), or nothing</source>
        <translation>ein absoluter lokaler Ordnerpfad (beginnend mit &quot;/&quot;), oder nichts</translation>
    </message>
    <message>
        <source>a size in bytes, or with a unit: B, kB, MB, GB (powers of 1000) or KiB, MiB, GiB (powers of 1024), as in 10MB, &quot;10 MB&quot; or 1.5MiB; or off</source>
        <translation>eine Größe in Byte oder mit einer Einheit: B, kB, MB, GB (Potenzen von 1000) oder KiB, MiB, GiB (Potenzen von 1024), wie in 10MB, &quot;10 MB&quot; oder 1.5MiB; oder off</translation>
    </message>
    <message>
        <source>text without &quot;/&quot; or control characters</source>
        <translation>Text ohne &quot;/&quot; und ohne Steuerzeichen</translation>
    </message>
    <message>
        <source>any text</source>
        <translation>beliebiger Text</translation>
    </message>
    <message>
        <source>--set expects KEY=VALUE, got &quot;%1&quot;</source>
        <translation>--set erwartet KEY=VALUE, erhielt „%1“</translation>
    </message>
    <message>
        <source>Unknown preference key &quot;%1&quot; (see &apos;ovalith compress --help&apos;)</source>
        <translation>Unbekannter Einstellungsschlüssel „%1“ (siehe „ovalith compress --help“)</translation>
    </message>
    <message>
        <source>Invalid value &quot;%1&quot; for &quot;%2&quot;; expected %3</source>
        <translation>Ungültiger Wert „%1“ für „%2“; erwartet: %3</translation>
    </message>
</context>
<context>
    <name>ProgressReader</name>
    <message>
        <source>Compressing</source>
        <translation>Wird komprimiert</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Wird umgewandelt</translation>
    </message>
    <message>
        <source>Finalizing</source>
        <translation>Wird abgeschlossen</translation>
    </message>
</context>
<context>
    <name>ProgressView</name>
    <message>
        <source>Starting</source>
        <translation>Wird gestartet</translation>
    </message>
    <message>
        <source>[%1 done/%2] </source>
        <translation>[%1 fertig/%2] </translation>
    </message>
</context>
<context>
    <name>QuietToolProcess</name>
    <message>
        <source>Could not start %1: execvp: %2</source>
        <translation>%1 konnte nicht gestartet werden: execvp: %2</translation>
    </message>
</context>
<context>
    <name>ResultArea</name>
    <message>
        <source>Show in file manager</source>
        <translation>Im Dateimanager zeigen</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Total size reduced</source>
        <translation>Insgesamt eingespart</translation>
    </message>
    <message>
        <source>Time taken</source>
        <translation>Benötigte Zeit</translation>
    </message>
</context>
<context>
    <name>RunReport</name>
    <message>
        <source>Compression failed ❌</source>
        <translation>Komprimierung fehlgeschlagen ❌</translation>
    </message>
    <message>
        <source>Compression finished 🎉</source>
        <translation>Komprimierung abgeschlossen 🎉</translation>
    </message>
    <message>
        <source>File saved to %1. Click to open in file manager</source>
        <translation>Datei gespeichert unter %1. Zum Öffnen im Dateimanager klicken</translation>
    </message>
    <message numerus="yes">
        <source>%n files saved to %1. Click to open them in file manager</source>
        <translation>
            <numerusform>%n Datei gespeichert in %1. Zum Öffnen im Dateimanager klicken</numerusform>
            <numerusform>%n Dateien gespeichert in %1. Zum Öffnen im Dateimanager klicken</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SVGProcessor</name>
    <message>
        <source>Failed to initialize SVG</source>
        <translation>SVG konnte nicht initialisiert werden</translation>
    </message>
    <message>
        <source>Failed to initialize PNG</source>
        <translation>PNG konnte nicht initialisiert werden</translation>
    </message>
</context>
<context>
    <name>SettingsModel</name>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Erweitert</translation>
    </message>
    <message>
        <source>File Management</source>
        <translation>Dateiverwaltung</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Erscheinungsbild</translation>
    </message>
    <message>
        <source>Monitoring</source>
        <translation>Überwachung</translation>
    </message>
    <message>
        <source>Drop Zone</source>
        <translation>Ablagefläche</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Mitwirkende</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>Softwareaktualisierung</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>ShortcutChoice</name>
    <message>
        <source>%1 cannot be used as a global shortcut. Choose a letter, digit, punctuation or function key.</source>
        <translation>%1 kann nicht als globales Tastenkürzel dienen. Wählen Sie einen Buchstaben, eine Ziffer, ein Satzzeichen oder eine Funktionstaste.</translation>
    </message>
    <message>
        <source>%1 would take the key from every application. Hold Ctrl, Alt or Super with it.</source>
        <translation>%1 würde die Taste allen Programmen wegnehmen. Halten Sie dazu Strg, Alt oder Super gedrückt.</translation>
    </message>
    <message>
        <source>%1 is already used by Ovalith to %2.</source>
        <translation>%1 wird von Ovalith bereits verwendet, um %2.</translation>
    </message>
    <message>
        <source>%1 is already the shortcut to %2.</source>
        <translation>%1 ist bereits das Tastenkürzel, um %2.</translation>
    </message>
    <message>
        <source>show the main window</source>
        <translation>das Hauptfenster zu zeigen</translation>
    </message>
    <message>
        <source>show the compression history</source>
        <translation>den Komprimierungsverlauf zu zeigen</translation>
    </message>
    <message>
        <source>open the settings</source>
        <translation>die Einstellungen zu öffnen</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>das Programm zu beenden</translation>
    </message>
    <message>
        <source>paste files</source>
        <translation>Dateien einzufügen</translation>
    </message>
</context>
<context>
    <name>ShortcutRecorder</name>
    <message>
        <source>Press the keys…</source>
        <translation>Drücken Sie die Tasten …</translation>
    </message>
    <message>
        <source>Record Shortcut</source>
        <translation>Tastenkürzel aufnehmen</translation>
    </message>
    <message>
        <source>Clear %1</source>
        <translation>%1 leeren</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdateScreen</name>
    <message>
        <source>Automatically check for updates</source>
        <translation>Automatisch nach Aktualisierungen suchen</translation>
    </message>
    <message>
        <source>Current version: %1</source>
        <translation>Aktuelle Version: %1</translation>
    </message>
    <message>
        <source>Update feed address</source>
        <translation>Adresse des Aktualisierungs-Feeds</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Nach Aktualisierungen suchen</translation>
    </message>
    <message>
        <source>Open Download Page</source>
        <translation>Download-Seite öffnen</translation>
    </message>
    <message>
        <source>Clear cache and reset onboarding</source>
        <translation>Cache leeren und Einführung zurücksetzen</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdateSettings</name>
    <message>
        <source>Checking for updates…</source>
        <translation>Suche nach Aktualisierungen …</translation>
    </message>
</context>
<context>
    <name>StandInJpeg</name>
    <message>
        <source>The temporary copy of the input could not be written in %1: %2</source>
        <translation>Die temporäre Kopie der Eingabe konnte nicht in %1 geschrieben werden: %2</translation>
    </message>
    <message>
        <source>the folder cannot be created</source>
        <translation>der Ordner kann nicht angelegt werden</translation>
    </message>
</context>
<context>
    <name>StoreNoticeRelay</name>
    <message>
        <source>Ovalith could not save a change</source>
        <translation>Ovalith konnte eine Änderung nicht speichern</translation>
    </message>
    <message>
        <source>Ovalith set a damaged list aside</source>
        <translation>Ovalith hat eine beschädigte Liste beiseitegelegt</translation>
    </message>
</context>
<context>
    <name>SvgDocument</name>
    <message>
        <source>The SVG document has no size to render at</source>
        <translation>Das SVG-Dokument hat keine Größe, in der es gezeichnet werden kann</translation>
    </message>
    <message>
        <source>The SVG document is too large to render (%1 × %2 pixels)</source>
        <translation>Das SVG-Dokument ist zu groß zum Zeichnen (%1 × %2 Pixel)</translation>
    </message>
</context>
<context>
    <name>TIFFProcessor</name>
    <message>
        <source>Failed to initialize TIFF</source>
        <translation>TIFF konnte nicht initialisiert werden</translation>
    </message>
</context>
<context>
    <name>TargetSize</name>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
</context>
<context>
    <name>TargetSizeChoice</name>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Custom…</source>
        <translation>Benutzerdefiniert …</translation>
    </message>
    <message>
        <source>Type a size such as 12 MB, 500 kB or 1.5 MiB</source>
        <translation>Geben Sie eine Größe wie 12 MB, 500 kB oder 1.5 MiB ein</translation>
    </message>
</context>
<context>
    <name>TargetSizeRoute</name>
    <message numerus="yes">
        <source>%n encode</source>
        <translation>
            <numerusform>%n Kodierung</numerusform>
            <numerusform>%n Kodierungen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n encodes</source>
        <translation>
            <numerusform>%n Kodierung</numerusform>
            <numerusform>%n Kodierungen</numerusform>
        </translation>
    </message>
    <message>
        <source>Cannot fit in %1: the smallest result reached was %2</source>
        <translation>Passt nicht in %1: Das kleinste erreichte Ergebnis war %2</translation>
    </message>
    <message>
        <source>A target size applies to JPEG, PNG and WebP images; this one was compressed as usual</source>
        <translation>Eine Zielgröße gilt für JPEG-, PNG- und WebP-Bilder; dieses wurde wie üblich komprimiert</translation>
    </message>
    <message>
        <source>The input already fits in %1: compressed as usual</source>
        <translation>Die Eingabe passt bereits in %1: wie üblich komprimiert</translation>
    </message>
    <message>
        <source>No trial encode finished, so nothing fits in %1</source>
        <translation>Keine Probekodierung wurde fertig, daher passt nichts in %1</translation>
    </message>
    <message>
        <source>The result that fits could not be moved into place</source>
        <translation>Das passende Ergebnis konnte nicht an seinen Platz verschoben werden</translation>
    </message>
    <message>
        <source>Fitted in %1: %2, after %3</source>
        <translation>In %1 eingepasst: %2, nach %3</translation>
    </message>
</context>
<context>
    <name>ToolFailureText</name>
    <message>
        <source>%1 failed with exit status %2</source>
        <translation>%1 ist mit dem Exit-Status %2 fehlgeschlagen</translation>
    </message>
    <message>
        <source>The file size limit was reached</source>
        <translation>Die Dateigrößenbegrenzung wurde erreicht</translation>
    </message>
</context>
<context>
    <name>ToolRoute</name>
    <message>
        <source>Retrying</source>
        <translation>Neuer Versuch</translation>
    </message>
    <message>
        <source>Compressing</source>
        <translation>Wird komprimiert</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Wird umgewandelt</translation>
    </message>
    <message>
        <source>Preparing</source>
        <translation>Wird vorbereitet</translation>
    </message>
    <message>
        <source>%1 finished but wrote no result</source>
        <translation>%1 ist fertig, hat aber kein Ergebnis geschrieben</translation>
    </message>
</context>
<context>
    <name>ToolsCommand</name>
    <message>
        <source>Usage: ovalith tools [status|install|reinstall] [--server URL]

Shows or installs the external tools Ovalith runs: ffmpeg, pngquant and the GIF encoder.

  status     Show each tool&apos;s location and version (the default).
  install    Adopt the tools already installed (ffmpeg and pngquant on the PATH, ovalith-gifski
             beside ovalith) and download the missing ones into ~/.Ovalith_dependencies.
             With no download server, install the ffmpeg and pngquant packages through
             PackageKit (the system asks for authorisation), else print the apt-get command.
  reinstall  Move ~/.Ovalith_dependencies to the Trash, then install.

Options:
  --server URL   Base address of the download server for this run, instead of the preference
                 &quot;toolServerURL&quot;. Archives are fetched from URL/binaries/ over HTTPS and checked
                 against URL/binaries/SHA256SUMS.
  -h, --help     Show this help.

Exit status: 0 when all three tools are in place, 1 otherwise, 2 for a usage error.
</source>
        <translation>Aufruf: ovalith tools [status|install|reinstall] [--server URL]

Zeigt oder installiert die externen Werkzeuge, die Ovalith ausführt: ffmpeg, pngquant und den
GIF-Encoder.

  status     Ort und Version jedes Werkzeugs zeigen (die Vorgabe).
  install    Die bereits installierten Werkzeuge übernehmen (ffmpeg und pngquant im PATH,
             ovalith-gifski neben ovalith) und die fehlenden nach ~/.Ovalith_dependencies
             herunterladen. Ohne Download-Server die Pakete ffmpeg und pngquant über PackageKit
             installieren (das System fragt nach einer Berechtigung), sonst den
             apt-get-Befehl ausgeben.
  reinstall  ~/.Ovalith_dependencies in den Papierkorb verschieben, dann installieren.

Optionen:
  --server URL   Basisadresse des Download-Servers für diesen Lauf, statt der Einstellung
                 &quot;toolServerURL&quot;. Archive werden über HTTPS von URL/binaries/ geladen und gegen
                 URL/binaries/SHA256SUMS geprüft.
  -h, --help     Diese Hilfe zeigen.

Exit-Status: 0, wenn alle drei Werkzeuge vorhanden sind, sonst 1, 2 bei einem Aufruffehler.
</translation>
    </message>
    <message>
        <source>--server needs a URL</source>
        <translation>--server braucht eine URL</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a valid server address</source>
        <translation>„%1“ ist keine gültige Serveradresse</translation>
    </message>
    <message>
        <source>Unknown option &quot;%1&quot;</source>
        <translation>Unbekannte Option „%1“</translation>
    </message>
    <message>
        <source>Only one of status, install and reinstall may be given</source>
        <translation>Nur eines von status, install und reinstall darf angegeben werden</translation>
    </message>
    <message>
        <source>Unknown action &quot;%1&quot;</source>
        <translation>Unbekannte Aktion „%1“</translation>
    </message>
    <message>
        <source>Downloading tools: </source>
        <translation>Werkzeuge werden heruntergeladen: </translation>
    </message>
    <message>
        <source>Checking and unpacking tools</source>
        <translation>Werkzeuge werden geprüft und entpackt</translation>
    </message>
    <message>
        <source>Installing packages: </source>
        <translation>Pakete werden installiert: </translation>
    </message>
    <message>
        <source>Tools installed.</source>
        <translation>Werkzeuge installiert.</translation>
    </message>
    <message>
        <source>not set up; found %1 (adopted by &apos;ovalith tools install&apos;)</source>
        <translation>nicht eingerichtet; gefunden: %1 (wird von „ovalith tools install“ übernommen)</translation>
    </message>
    <message>
        <source>missing (&quot;%1&quot; is not an executable)</source>
        <translation>fehlt („%1“ ist kein ausführbares Programm)</translation>
    </message>
    <message>
        <source>Installing %1 with PackageKit; the system may ask for authorisation.</source>
        <translation>Installiere %1 mit PackageKit; das System fragt womöglich nach einer Berechtigung.</translation>
    </message>
</context>
<context>
    <name>TransparentExport</name>
    <message>
        <source> Choose WebM as the output format to keep transparency.</source>
        <translation> Wählen Sie WebM als Ausgabeformat, um die Transparenz zu erhalten.</translation>
    </message>
    <message>
        <source>Keeping transparency in an MP4 or MOV file needs ffmpeg, and no working ffmpeg is set up.</source>
        <translation>Transparenz in einer MP4- oder MOV-Datei braucht ffmpeg, und kein funktionierendes ffmpeg ist eingerichtet.</translation>
    </message>
    <message>
        <source>Keeping transparency in an MP4 or MOV file needs ffmpeg 7.1 or later with an x265 4 encoder built with alpha support; the ffmpeg at %1 cannot encode HEVC with alpha.</source>
        <translation>Transparenz in einer MP4- oder MOV-Datei braucht ffmpeg 7.1 oder neuer mit einem x265-4-Encoder mit Alpha-Unterstützung; das ffmpeg unter %1 kann HEVC nicht mit Alpha kodieren.</translation>
    </message>
    <message>
        <source>Only videos can be exported with transparency</source>
        <translation>Nur Videos können mit Transparenz exportiert werden</translation>
    </message>
</context>
<context>
    <name>Trash</name>
    <message>
        <source>the Trash folder %1 cannot be used</source>
        <translation>der Papierkorb-Ordner %1 kann nicht verwendet werden</translation>
    </message>
    <message>
        <source>no Trash can be used on the file system of %1 (%2)</source>
        <translation>auf dem Dateisystem von %1 kann kein Papierkorb verwendet werden (%2)</translation>
    </message>
    <message>
        <source>its folder %1 is read-only (%2)</source>
        <translation>ihr Ordner %1 ist schreibgeschützt (%2)</translation>
    </message>
    <message>
        <source>the Trash cannot record the file (%1)</source>
        <translation>der Papierkorb kann die Datei nicht verzeichnen (%1)</translation>
    </message>
    <message>
        <source>it changed while it was being compressed</source>
        <translation>sie hat sich während der Komprimierung geändert</translation>
    </message>
    <message>
        <source>the Trash has no free name for this file</source>
        <translation>der Papierkorb hat keinen freien Namen für diese Datei</translation>
    </message>
</context>
<context>
    <name>TrayMenu</name>
    <message>
        <source>Main Window</source>
        <translation>Hauptfenster</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>TrimBar</name>
    <message>
        <source>Trim video</source>
        <translation>Video kürzen</translation>
    </message>
    <message>
        <source>Trim range</source>
        <translation>Kürzungsbereich</translation>
    </message>
    <message>
        <source>Start %1</source>
        <translation>Anfang %1</translation>
    </message>
    <message>
        <source>End %1</source>
        <translation>Ende %1</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>Kürzen</translation>
    </message>
</context>
<context>
    <name>UpdateCheck</name>
    <message>
        <source>No update feed is set, so Ovalith has nowhere to look for updates. Enter the address of an update feed to check.</source>
        <translation>Es ist kein Aktualisierungs-Feed eingestellt, daher kann Ovalith nirgends nach Aktualisierungen suchen. Geben Sie zum Prüfen die Adresse eines Aktualisierungs-Feeds ein.</translation>
    </message>
    <message>
        <source>The update feed address must be an https:// address.</source>
        <translation>Die Adresse des Aktualisierungs-Feeds muss eine https://-Adresse sein.</translation>
    </message>
    <message>
        <source>Could not check for updates: </source>
        <translation>Die Suche nach Aktualisierungen ist fehlgeschlagen: </translation>
    </message>
    <message>
        <source>The update feed did not say which version is the latest.</source>
        <translation>Der Aktualisierungs-Feed nennt keine neueste Version.</translation>
    </message>
    <message>
        <source>You have the latest version of Ovalith.</source>
        <translation>Sie haben die neueste Version von Ovalith.</translation>
    </message>
    <message>
        <source>Ovalith %1 is available. You have %2.</source>
        <translation>Ovalith %1 ist verfügbar. Sie haben %2.</translation>
    </message>
</context>
<context>
    <name>VersionCommand</name>
    <message>
        <source> (build </source>
        <translation> (Build </translation>
    </message>
    <message>
        <source>, commit </source>
        <translation>, Commit </translation>
    </message>
    <message>
        <source>missing (see &apos;ovalith tools&apos;)</source>
        <translation>fehlt (siehe „ovalith tools“)</translation>
    </message>
    <message>
        <source>version unknown</source>
        <translation>Version unbekannt</translation>
    </message>
</context>
<context>
    <name>VideoCommand</name>
    <message>
        <source>Only the first video track was kept</source>
        <translation>Nur die erste Videospur wurde behalten</translation>
    </message>
    <message>
        <source>The cover image was left out: WebM cannot hold one</source>
        <translation>Das Titelbild wurde weggelassen: WebM kann keines enthalten</translation>
    </message>
    <message>
        <source>The subtitles were left out</source>
        <translation>Die Untertitel wurden weggelassen</translation>
    </message>
    <message>
        <source>FFmpeg setting is not correct</source>
        <translation>Die FFmpeg-Einstellung ist nicht korrekt</translation>
    </message>
</context>
<context>
    <name>VideoFit</name>
    <message>
        <source>The video&apos;s length or picture size could not be read, so no bitrate can be chosen to fit %1</source>
        <translation>Die Länge oder Bildgröße des Videos konnte nicht gelesen werden, daher lässt sich keine Bitrate wählen, die in %1 passt</translation>
    </message>
</context>
<context>
    <name>VideoPane</name>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
</context>
<context>
    <name>WatchCommand</name>
    <message>
        <source>Usage: ovalith watch [--add FOLDER | --remove FOLDER | --list]

Without options: watches every folder of the stored &quot;watchSettings&quot; and compresses files that
appear in them with each folder&apos;s options, until interrupted (SIGINT or SIGTERM). A file is
taken once it is complete: its writer has closed it and it has been quiet for a second. A running
tool is stopped and its partial result removed. One line is printed per finished job; lines about
the folders go to standard error.

One process of a user watches at a time, so no file is compressed twice: while the desktop
application or another &apos;ovalith watch&apos; watches, this one says so, waits, and takes over when that
one ends, however it ends (the turn is a lock on $XDG_RUNTIME_DIR/ovalith/watch.lock).

Options:
  --add FOLDER     Watch FOLDER with the default options (videos and images, results next to
                   the inputs). A running &apos;ovalith watch&apos; picks it up at once.
  --remove FOLDER  Stop watching FOLDER (applies at once, also to a running watch).
  --list           Show the watched folders and their options.
  -h, --help       Show this help.

Exit status: 0 after a clean stop or a done change, 1 when there is nothing to watch or the
folder is unknown, 2 for a usage error.
</source>
        <translation>Aufruf: ovalith watch [--add ORDNER | --remove ORDNER | --list]

Ohne Optionen: überwacht jeden Ordner der gespeicherten &quot;watchSettings&quot; und komprimiert Dateien,
die darin erscheinen, mit den Optionen des jeweiligen Ordners, bis er unterbrochen wird (SIGINT
oder SIGTERM). Eine Datei wird genommen, sobald sie vollständig ist: Ihr Schreiber hat sie
geschlossen, und sie war eine Sekunde lang ruhig. Ein laufendes Werkzeug wird beendet und sein
Teilergebnis entfernt. Pro fertigem Auftrag wird eine Zeile ausgegeben; Zeilen über die Ordner
gehen auf die Standardfehlerausgabe.

Es überwacht immer nur ein Prozess eines Benutzers, damit keine Datei zweimal komprimiert wird:
Solange das Desktop-Programm oder ein anderes „ovalith watch“ überwacht, sagt dieses es, wartet
und übernimmt, wenn jenes endet, wie auch immer es endet (die Reihenfolge regelt eine Sperre auf
$XDG_RUNTIME_DIR/ovalith/watch.lock).

Optionen:
  --add ORDNER     ORDNER mit den Standardoptionen überwachen (Videos und Bilder, Ergebnisse neben
                   den Eingaben). Ein laufendes „ovalith watch“ übernimmt ihn sofort.
  --remove ORDNER  ORDNER nicht mehr überwachen (gilt sofort, auch für ein laufendes watch).
  --list           Die überwachten Ordner und ihre Optionen zeigen.
  -h, --help       Diese Hilfe zeigen.

Exit-Status: 0 nach einem sauberen Ende oder einer erledigten Änderung, 1, wenn nichts zu
überwachen ist oder der Ordner unbekannt ist, 2 bei einem Aufruffehler.
</translation>
    </message>
    <message>
        <source>, video </source>
        <translation>, Video </translation>
    </message>
    <message>
        <source>, image </source>
        <translation>, Bild </translation>
    </message>
    <message>
        <source>, into </source>
        <translation>, nach </translation>
    </message>
    <message>
        <source>, inputs to Trash</source>
        <translation>, Eingaben in den Papierkorb</translation>
    </message>
    <message>
        <source>ovalith watch: no watched folders; add one with &apos;ovalith watch --add FOLDER&apos;</source>
        <translation>ovalith watch: keine überwachten Ordner; fügen Sie einen mit „ovalith watch --add ORDNER“ hinzu</translation>
    </message>
    <message>
        <source>Watching </source>
        <translation>Überwache </translation>
    </message>
    <message>
        <source>: compression stopped</source>
        <translation>: Komprimierung abgebrochen</translation>
    </message>
    <message>
        <source>Stopped.</source>
        <translation>Beendet.</translation>
    </message>
    <message>
        <source>ovalith watch: not a folder: </source>
        <translation>ovalith watch: kein Ordner: </translation>
    </message>
    <message>
        <source>Added </source>
        <translation>Hinzugefügt: </translation>
    </message>
    <message>
        <source>Already watched: </source>
        <translation>Wird bereits überwacht: </translation>
    </message>
    <message>
        <source>ovalith watch: not watched: </source>
        <translation>ovalith watch: wird nicht überwacht: </translation>
    </message>
    <message>
        <source>Removed </source>
        <translation>Entfernt: </translation>
    </message>
    <message>
        <source>ovalith watch: unknown arguments (see &apos;ovalith watch --help&apos;)</source>
        <translation>ovalith watch: unbekannte Argumente (siehe „ovalith watch --help“)</translation>
    </message>
    <message>
        <source>Stopped watching %1: it is no longer in the list.</source>
        <translation>Überwachung von %1 beendet: Er steht nicht mehr in der Liste.</translation>
    </message>
</context>
<context>
    <name>WatchLock</name>
    <message>
        <source>cannot make the folder %1</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>cannot lock %1: %2</source>
        <translation>%1 kann nicht gesperrt werden: %2</translation>
    </message>
</context>
<context>
    <name>WatchSetting</name>
    <message>
        <source>Could not save the list of watched folders: %1 (keeping the unreadable list in %2 failed). It was left as it was.</source>
        <translation>Die Liste der überwachten Ordner konnte nicht gespeichert werden: %1 (das Aufbewahren der unlesbaren Liste in %2 ist fehlgeschlagen). Sie blieb, wie sie war.</translation>
    </message>
    <message>
        <source>The list of watched folders could not be read. It was kept as %1 and a new list was started.</source>
        <translation>Die Liste der überwachten Ordner konnte nicht gelesen werden. Sie wurde als %1 aufbewahrt, und eine neue Liste wurde begonnen.</translation>
    </message>
</context>
<context>
    <name>WatchSettingEditor</name>
    <message>
        <source>File type</source>
        <translation>Dateityp</translation>
    </message>
    <message>
        <source>Video quality</source>
        <translation>Videoqualität</translation>
    </message>
    <message>
        <source>Video resolution</source>
        <translation>Videoauflösung</translation>
    </message>
    <message>
        <source>Video format</source>
        <translation>Videoformat</translation>
    </message>
    <message>
        <source>Image quality</source>
        <translation>Bildqualität</translation>
    </message>
    <message>
        <source>Image format</source>
        <translation>Bildformat</translation>
    </message>
    <message>
        <source>Image size</source>
        <translation>Bildgröße</translation>
    </message>
    <message>
        <source>Output folder</source>
        <translation>Ausgabeordner</translation>
    </message>
</context>
<context>
    <name>WatchTurn</name>
    <message>
        <source>The other watcher has ended; this process watches the folders now.</source>
        <translation>Die andere Überwachung ist beendet; dieser Prozess überwacht die Ordner jetzt.</translation>
    </message>
    <message>
        <source>Watching without knowing of other watchers: </source>
        <translation>Überwache, ohne von anderen Überwachungen zu wissen: </translation>
    </message>
    <message>
        <source>Another Ovalith process (PID %1) is watching the folders; waiting to take over when it ends.</source>
        <translation>Ein anderer Ovalith-Prozess (PID %1) überwacht die Ordner; warte darauf, zu übernehmen, wenn er endet.</translation>
    </message>
    <message>
        <source>Another Ovalith process is watching the folders; waiting to take over when it ends.</source>
        <translation>Ein anderer Ovalith-Prozess überwacht die Ordner; warte darauf, zu übernehmen, wenn er endet.</translation>
    </message>
</context>
<context>
    <name>WebPCoder</name>
    <message>
        <source>Failed to load image</source>
        <translation>Das Bild konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>Failed to encode WebP image: it would be %1 × %2 pixels, and WebP holds at most %3 pixels a side; choose a smaller size, or JPG or PNG</source>
        <translation>Das WebP-Bild konnte nicht kodiert werden: Es hätte %1 × %2 Pixel, und WebP fasst höchstens %3 Pixel je Seite; wählen Sie eine kleinere Größe, oder JPG oder PNG</translation>
    </message>
    <message>
        <source>Failed to encode WebP image</source>
        <translation>Das WebP-Bild konnte nicht kodiert werden</translation>
    </message>
    <message>
        <source>Failed to encode WebP image: </source>
        <translation>Das WebP-Bild konnte nicht kodiert werden: </translation>
    </message>
    <message>
        <source>Failed to write WebP image: </source>
        <translation>Das WebP-Bild konnte nicht geschrieben werden: </translation>
    </message>
    <message>
        <source>there was not enough memory</source>
        <translation>es war nicht genug Speicher vorhanden</translation>
    </message>
    <message>
        <source>WebP holds at most %1 pixels a side</source>
        <translation>WebP fasst höchstens %1 Pixel je Seite</translation>
    </message>
    <message>
        <source>the image is too large for one WebP file</source>
        <translation>das Bild ist zu groß für eine WebP-Datei</translation>
    </message>
</context>
<context>
    <name>WriteFailure</name>
    <message>
        <source>The file size limit was reached</source>
        <translation>Die Dateigrößenbegrenzung wurde erreicht</translation>
    </message>
    <message>
        <source>The data could not be written in full</source>
        <translation>Die Daten konnten nicht vollständig geschrieben werden</translation>
    </message>
</context>
</TS>
