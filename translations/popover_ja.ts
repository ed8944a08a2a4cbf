<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Global bilingual coverage</source>
            <translation>グローバル対訳オーバーレイ</translation>
        </message>
        <message>
            <source>Overlay bilingualism in the current application</source>
            <translation>現在のアプリに対訳を重ねて表示</translation>
        </message>
        <message>
            <source>Word translation</source>
            <translation>選択テキストの翻訳</translation>
        </message>
        <message>
            <source>Translate current web page</source>
            <translation>現在のウェブページを翻訳</translation>
        </message>
        <message>
            <source>Translate current window</source>
            <translation>現在のウィンドウを翻訳</translation>
        </message>
        <message>
            <source>Open full workbench…</source>
            <translation>ワークベンチ全体を開く…</translation>
        </message>
        <message>
            <source>Ctrl+,</source>
            <translation>Ctrl+,</translation>
        </message>
        <message>
            <source>Ctrl+Q</source>
            <translation>Ctrl+Q</translation>
        </message>
        <message>
            <source>Paragraph bilingual</source>
            <translation>段落対訳</translation>
        </message>
        <message>
            <source>Fuzzy learning</source>
            <translation>ぼかし学習</translation>
        </message>
        <message>
            <source>After switching to the browser, the translation can be displayed on the original webpage through the capsule or shortcut keys without entering the URL.</source>
            <translation>ブラウザに切り替えたら、URL を入力しなくても、カプセルまたはショートカットキーで元のウェブページに訳文を表示できます。</translation>
        </message>
        <message>
            <source>Dynamically added text will be automatically incrementally translated; click "Pause Adding" on the web page control bar to stop processing new content.</source>
            <translation>動的に追加されたテキストは自動的に追加翻訳されます。新しい内容の処理を止めるには、ウェブページのコントロールバーで"追加を一時停止"をクリックします。</translation>
        </message>
        <message>
            <source>Restore original text</source>
            <translation>原文に戻す</translation>
        </message>
        <message>
            <source>Summarize current web page</source>
            <translation>現在のウェブページを要約</translation>
        </message>
        <message>
            <source>Current web page</source>
            <translation>現在のウェブページ</translation>
        </message>
        <message>
            <source>Display mode</source>
            <translation>表示方式</translation>
        </message>
        <message>
            <source>Reading language</source>
            <translation>閲覧言語</translation>
        </message>
        <message>
            <source>Supports Chromium, Chrome, Edge, Brave, Vivaldi, Opera and other browsers. Translation inside the page works in the browser window that Veltora Pro opens with its own profile.</source>
            <translation>Chromium、Chrome、Edge、Brave、Vivaldi、Opera などのブラウザに対応しています。ページ内翻訳は、Veltora Pro が専用のプロファイルで開くブラウザウィンドウで動作します。</translation>
        </message>
        <message>
            <source>First switch to the browser, then click Translate or use the shortcut key %1$@.</source>
            <translation>まずブラウザに切り替えてから、翻訳をクリックするかショートカットキー %1$@ を使ってください。</translation>
        </message>
        <message>
            <source>Try the bilingual webpage demo</source>
            <translation>対訳ウェブページのデモを試す</translation>
        </message>
        <message>
            <source>Mode</source>
            <translation>モード</translation>
        </message>
        <message>
            <source>Au petit matin, les pêcheurs rentrent au port avec les premiers rayons du soleil.</source>
            <translation>Au petit matin, les pêcheurs rentrent au port avec les premiers rayons du soleil.</translation>
        </message>
        <message>
            <source>At dawn, fishermen return to the harbor as the sun rises.</source>
            <translation>夜明け、漁師たちは朝日とともに港へ戻ってくる。</translation>
        </message>
        <message>
            <source>Automatic translation rules (optional)</source>
            <translation>自動翻訳ルール（任意）</translation>
        </message>
        <message>
            <source>The following domain names are only used for automatic translation rule matching; subdomain names are given priority to match more specific rules.</source>
            <translation>以下のドメイン名は自動翻訳ルールの照合にのみ使われます。サブドメインはより具体的なルールに優先して一致します。</translation>
        </message>
        <message>
            <source>Add a domain name for automatic rules, such as</source>
            <translation>自動ルールのドメイン名を追加。例：</translation>
        </message>
        <message>
            <source>Add website</source>
            <translation>サイトを追加</translation>
        </message>
        <message>
            <source>Add it once and it will be automatically translated when you visit the site.</source>
            <translation>一度追加すると、そのサイトを開いたときに自動で翻訳されます。</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>削除</translation>
        </message>
        <message>
            <source>Website terms such as ASN = Advance Shipping Notice</source>
            <translation>サイトの用語（例：ASN = 事前出荷通知）</translation>
        </message>
        <message>
            <source>Glossary of %1$@</source>
            <translation>%1$@ の用語集</translation>
        </message>
        <message>
            <source>%1$@ website</source>
            <translation>%1$@ 件のサイト</translation>
        </message>
        <message>
            <source>Please enter a valid domain name or web address.</source>
            <translation>有効なドメイン名またはウェブアドレスを入力してください。</translation>
        </message>
        <message>
            <source>This site has been added.</source>
            <translation>このサイトは追加済みです。</translation>
        </message>
    </context>
</TS>
