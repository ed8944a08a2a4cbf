<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Screenshot frame selection is already in progress.</source>
            <translation>スクリーンショットの範囲選択はすでに進行中です。</translation>
        </message>
        <message>
            <source>Screenshot.jpg</source>
            <translation>スクリーンショット.jpg</translation>
        </message>
        <message>
            <source>Bilingual coverage · Keep clicking and scrolling · Accessibility reading</source>
            <translation>対訳オーバーレイ · クリックやスクロールはそのまま · アクセシビリティで読み取り</translation>
        </message>
        <message>
            <source>Full screen bilingual coverage</source>
            <translation>全画面の対訳オーバーレイ</translation>
        </message>
        <message>
            <source>Global translation is turned off</source>
            <translation>グローバル翻訳はオフです</translation>
        </message>
        <message>
            <source>This app requires OCR; it is automatically compatible after authorizing screen recording using Diroziriza Vazovozive.</source>
            <translation>このアプリには OCR が必要です。Diroziriza Vazovozive に画面収録を許可すると自動的に対応します。</translation>
        </message>
        <message>
            <source>There is no translatable text in the current screen.</source>
            <translation>現在の画面に翻訳できるテキストはありません。</translation>
        </message>
        <message>
            <source>Translating text at %1$@ · %2$@</source>
            <translation>%1$@ のテキストを翻訳中 · %2$@</translation>
        </message>
        <message>
            <source>View the current target window and step instructions; switch back to the target application after starting the operation.</source>
            <translation>現在の対象ウインドウと手順を確認できます。操作を始めると対象アプリに戻ります。</translation>
        </message>
        <message>
            <source>Screenshot translation and wording</source>
            <translation>スクリーンショット翻訳と文字抽出</translation>
        </message>
        <message>
            <source>Start box selection translation</source>
            <translation>範囲を選んで翻訳</translation>
        </message>
        <message>
            <source>Only text mention (pure OCR)</source>
            <translation>テキストのみ抽出（OCR のみ）</translation>
        </message>
        <message>
            <source>Intelligent merging of paragraph breaks (essays/double columns/English hyphens are automatically merged)</source>
            <translation>段落内の改行をスマートに結合（論文・2 段組・英語のハイフンを自動結合）</translation>
        </message>
        <message>
            <source>Apply bilingual coverage</source>
            <translation>対訳オーバーレイ</translation>
        </message>
        <message>
            <source>Read the text in the target application and overlay bilingual text in the original position. The overlay does not intercept the mouse, and you can still click and scroll normally.</source>
            <translation>対象アプリのテキストを読み取り、元の位置に対訳を重ねて表示します。オーバーレイはマウスを妨げないので、通常どおりクリックやスクロールができます。</translation>
        </message>
        <message>
            <source>No app selected</source>
            <translation>アプリが選択されていません</translation>
        </message>
        <message>
            <source>Current target: %1$@</source>
            <translation>現在の対象：%1$@</translation>
        </message>
        <message>
            <source>Stop bilingual coverage</source>
            <translation>対訳オーバーレイを停止</translation>
        </message>
        <message>
            <source>Enable bilingual coverage</source>
            <translation>対訳オーバーレイを開始</translation>
        </message>
        <message>
            <source>Drag and drop the frame to select the screen you want to join the conversation. Esc to cancel.</source>
            <translation>会話に加える画面の範囲をドラッグで選択してください。Esc でキャンセル。</translation>
        </message>
        <message>
            <source>Unable to start translation</source>
            <translation>翻訳を開始できません</translation>
        </message>
        <message>
            <source>Unable to switch back to the original application. Please switch to the application that needs to be translated first, and then use the global shortcut keys.</source>
            <translation>元のアプリに戻れませんでした。翻訳したいアプリに切り替えてから、グローバルショートカットを使ってください。</translation>
        </message>
        <message>
            <source>After switching to the target application, you can quickly call it through shortcut keys or the tray icon.</source>
            <translation>対象のアプリに切り替えた後、ショートカットキーまたはトレイアイコンからすばやく呼び出せます。</translation>
        </message>
        <message>
            <source>The stop entry always remains on this page and in the tray icon's popover.</source>
            <translation>停止の入口は、このページとトレイアイコンのポップオーバーに常にあります。</translation>
        </message>
    </context>
</TS>
