<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Browser automation is not yet allowed for %1$@. Veltora Pro runs page scripts only in the %2$@ window that it opens with its own profile: choose "%3$@" on the capsule's status card, then try web translation again.</source>
            <translation>%1$@ のブラウザ自動操作はまだ許可されていません。Veltora Pro は専用のプロファイルで開いた %2$@ ウィンドウでのみページスクリプトを実行します。カプセルのステータスカードで「%3$@」を選び、もう一度ウェブ翻訳をお試しください。</translation>
        </message>
        <message>
            <source>Veltora Pro does not run page scripts in %1$@. Choose "%2$@" to open this page in the %3$@ window that Veltora Pro opens with its own profile.</source>
            <translation>Veltora Pro は %1$@ ではページスクリプトを実行しません。「%2$@」を選ぶと、Veltora Pro が専用のプロファイルで開く %3$@ ウィンドウでこのページが開きます。</translation>
        </message>
        <message>
            <source>Veltora Pro runs page scripts only in the %1$@ window that it opens with its own profile: choose "%2$@" to open this page there.</source>
            <translation>Veltora Pro は専用のプロファイルで開いた %1$@ ウィンドウでのみページスクリプトを実行します。「%2$@」を選ぶと、このページがそこで開きます。</translation>
        </message>
        <message>
            <source>Open Veltora Pro's browser window</source>
            <translation>Veltora Pro のブラウザウィンドウを開く</translation>
        </message>
        <message>
            <source>Veltora Pro's browser window could not be opened: install Chromium (or Chrome, Edge, Brave, Vivaldi or Opera), then try again.</source>
            <translation>Veltora Pro のブラウザウィンドウを開けませんでした。Chromium（または Chrome、Edge、Brave、Vivaldi、Opera）をインストールしてから、もう一度お試しください。</translation>
        </message>
        <message>
            <source>The browser window is open. Open the page there, then press %1$@ to translate it in place.</source>
            <translation>ブラウザウィンドウを開きました。そこでページを開き、%1$@ を押すとその場で翻訳します。</translation>
        </message>
    </context>
</TS>
