<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>The desktop's accessibility bus is on. Applications that were already open must be restarted before Veltora Pro can read their text.</source>
            <translation>デスクトップのアクセシビリティバスをオンにしました。すでに開いているアプリは、再起動すると Veltora Pro がテキストを読み取れるようになります。</translation>
        </message>
        <message>
            <source>The desktop's accessibility bus could not be turned on. Make sure the at-spi2-core package is installed and Veltora Pro runs inside your desktop session, then try again.</source>
            <translation>デスクトップのアクセシビリティバスをオンにできませんでした。at-spi2-core パッケージがインストールされ、Veltora Pro がデスクトップセッション内で動作していることを確認してから、もう一度お試しください。</translation>
        </message>
        <message>
            <source>Veltora Pro cannot read other applications while the desktop's accessibility bus is off, so it does not see what you select or type there. Click "%1$@" below to turn it on; applications opened before that must be restarted before they can be read.</source>
            <translation>デスクトップのアクセシビリティバスがオフの間、Veltora Pro はほかのアプリを読み取れないため、そこで選択・入力した内容が見えません。下の「%1$@」をクリックしてオンにしてください。それより前に開いていたアプリは、再起動するまで読み取れません。</translation>
        </message>
        <message>
            <source>Install the apertium package</source>
            <translation>apertium パッケージをインストールしてください</translation>
        </message>
        <message>
            <source>Install %1$@</source>
            <translation>%1$@ をインストールしてください</translation>
        </message>
        <message>
            <source>Offline translator</source>
            <translation>オフライン翻訳ソフト</translation>
        </message>
        <message>
            <source>Install an offline translator</source>
            <translation>オフライン翻訳ソフトをインストールしてください</translation>
        </message>
        <message>
            <source>Install its language data</source>
            <translation>その言語データをインストールしてください</translation>
        </message>
        <message>
            <source>The offline language data for %1$@ → %2$@ is not installed. %3$@, or choose a configured DeepL / LLM backend.</source>
            <translation>%1$@ → %2$@ のオフライン言語データがインストールされていません。%3$@。または、設定済みの DeepL / LLM バックエンドを選択してください。</translation>
        </message>
        <message>
            <source>The offline translator is not installed. %1$@, or choose a configured DeepL / LLM backend.</source>
            <translation>オフライン翻訳ソフトがインストールされていません。%1$@。または、設定済みの DeepL / LLM バックエンドを選択してください。</translation>
        </message>
        <message>
            <source>%1$@ does not support %2$@ → %3$@. Please use the DeepL or LLM backend instead.</source>
            <translation>%1$@ は %2$@ → %3$@ に対応していません。DeepL または LLM バックエンドを使用してください。</translation>
        </message>
        <message>
            <source>%1$@ (offline / free)</source>
            <translation>%1$@（オフライン / 無料）</translation>
        </message>
        <message>
            <source>Supported, but the offline language data is not installed yet. %1$@.</source>
            <translation>対応していますが、オフライン言語データがまだインストールされていません。%1$@。</translation>
        </message>
        <message>
            <source>The accessibility bus is on. Applications that were already open and still show nothing must be restarted to be read.</source>
            <translation>アクセシビリティバスがオンになりました。すでに開いていたアプリで何も表示されない場合は、再起動すると読み取れるようになります。</translation>
        </message>
        <message>
            <source>The accessibility bus is on. Applications that were already open and are not on it yet must be restarted to be read: %1$@.</source>
            <translation>アクセシビリティバスがオンになりました。すでに開いていて、まだバスに参加していないアプリは、再起動すると読み取れるようになります：%1$@。</translation>
        </message>
        <message>
            <source>, </source>
            <translation>、</translation>
        </message>
    </context>
</TS>
