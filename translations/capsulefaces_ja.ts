<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>current window</source>
            <translation>現在のウィンドウ</translation>
        </message>
        <message>
            <source>%1$@ (%2$@) · Support drag-in file translation</source>
            <translation>%1$@（%2$@）· ファイルをドラッグして翻訳できます</translation>
        </message>
        <message>
            <source>Expand the Veltora Pro shortcut panel (summary, word marking, input, screenshot)</source>
            <translation>Veltora Pro のショートカットパネルを開く（要約・単語マーク・入力・スクリーンショット）</translation>
        </message>
        <message>
            <source>Press and drag to snap to the left/right side of the screen · You can also directly drag in documents/pictures for translation</source>
            <translation>押したままドラッグすると画面の左右に吸着します · 書類や画像を直接ドラッグして翻訳することもできます</translation>
        </message>
        <message>
            <source>Release to translate</source>
            <translation>離すと翻訳</translation>
        </message>
        <message>
            <source>Veltora Pro alien pets. Drag the pet to move; click the apply bubble to open the translation.</source>
            <translation>Veltora Pro のエイリアンペット。ペットをドラッグすると移動し、吹き出しをクリックすると翻訳を開きます。</translation>
        </message>
        <message>
            <source>Observing foreground application...</source>
            <translation>前面のアプリを観察しています…</translation>
        </message>
        <message>
            <source>%1$@ · Open translation</source>
            <translation>%1$@ · 翻訳を開く</translation>
        </message>
        <message>
            <source>Current content</source>
            <translation>現在のコンテンツ</translation>
        </message>
        <message>
            <source>Discover %1$@</source>
            <translation>%1$@ を見つけました</translation>
        </message>
        <message>
            <source>· Click on the bubble to open the translation</source>
            <translation>· 吹き出しをクリックして翻訳を開く</translation>
        </message>
    </context>
</TS>
