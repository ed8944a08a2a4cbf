<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Recognizing, translate the entire sentence after a pause...</source>
            <translation>認識中、間をおいて文全体を翻訳します...</translation>
        </message>
        <message>
            <source>Translating the entire sentence…</source>
            <translation>文全体を翻訳中…</translation>
        </message>
        <message>
            <source>Original subtitles</source>
            <translation>原文字幕</translation>
        </message>
        <message>
            <source>Translation not yet completed</source>
            <translation>翻訳はまだ完了していません</translation>
        </message>
        <message>
            <source>The original text has been retained</source>
            <translation>原文を保持しました</translation>
        </message>
        <message>
            <source>System audio</source>
            <translation>システムオーディオ</translation>
        </message>
        <message>
            <source>Microphone + System Audio</source>
            <translation>マイク + システムオーディオ</translation>
        </message>
        <message>
            <source>Small</source>
            <translation>小</translation>
        </message>
        <message>
            <source>Medium</source>
            <translation>中</translation>
        </message>
        <message>
            <source>Large</source>
            <translation>大</translation>
        </message>
        <message>
            <source>Cancel startup</source>
            <translation>起動を取り消す</translation>
        </message>
        <message>
            <source>Stop subtitles</source>
            <translation>字幕を停止</translation>
        </message>
        <message>
            <source>Turn on real-time subtitles</source>
            <translation>リアルタイム字幕をオンにする</translation>
        </message>
        <message>
            <source>Preparing for speech recognition...</source>
            <translation>音声認識を準備中...</translation>
        </message>
        <message>
            <source>Listening to microphone</source>
            <translation>マイクを聞き取り中</translation>
        </message>
        <message>
            <source>Listening to system sounds</source>
            <translation>システムの音声を聞き取り中</translation>
        </message>
        <message>
            <source>Listening to microphone and system sounds</source>
            <translation>マイクとシステムの音声を聞き取り中</translation>
        </message>
        <message>
            <source>Get ready and start listening</source>
            <translation>準備ができたら聞き取りを開始</translation>
        </message>
        <message>
            <source>Caption translation returned no text.</source>
            <translation>字幕の翻訳がテキストを返しませんでした。</translation>
        </message>
        <message>
            <source>Summary returns empty</source>
            <translation>要約が空で返されました</translation>
        </message>
        <message>
            <source>[%1$@] %2$@
Translation: %3$@</source>
            <translation>[%1$@] %2$@
訳文：%3$@</translation>
        </message>
        <message>
            <source>System dictation needs to be turned on</source>
            <translation>システムの音声入力をオンにする必要があります</translation>
        </message>
        <message>
            <source>Microphone permission required</source>
            <translation>マイクへのアクセス許可が必要です</translation>
        </message>
        <message>
            <source>Speech recognition permission required</source>
            <translation>音声認識の許可が必要です</translation>
        </message>
        <message>
            <source>Requires screen and system audio recording permissions</source>
            <translation>画面とシステムオーディオの収録許可が必要です</translation>
        </message>
        <message>
            <source>Subtitles are limited by the system</source>
            <translation>字幕はシステムによって制限されています</translation>
        </message>
        <message>
            <source>The current voice language is not ready yet</source>
            <translation>現在の音声言語はまだ準備ができていません</translation>
        </message>
        <message>
            <source>No microphone available</source>
            <translation>使用できるマイクがありません</translation>
        </message>
        <message>
            <source>Voice not recognized yet</source>
            <translation>まだ音声が認識されていません</translation>
        </message>
        <message>
            <source>Speech recognition has been interrupted</source>
            <translation>音声認識が中断されました</translation>
        </message>
        <message>
            <source>The system has Siri and dictation turned off, and real-time subtitles are temporarily unable to recognize sounds. Please enable dictation in "System Settings → Keyboard → Dictation", wait until the selected language is ready, and then return here to try again.</source>
            <translation>システムで Siri と音声入力がオフになっているため、リアルタイム字幕は音声を認識できません。「システム設定 → キーボード → 音声入力」で音声入力をオンにし、選択した言語の準備ができてから、ここに戻ってもう一度お試しください。</translation>
        </message>
        <message>
            <source>Please allow Veltora Pro to use the microphone in "System Settings → Privacy &amp; Security → Microphone" and try again.</source>
            <translation>「システム設定 → プライバシーとセキュリティ → マイク」で Veltora Pro にマイクの使用を許可してから、もう一度お試しください。</translation>
        </message>
        <message>
            <source>Please allow Veltora Pro to use speech recognition in "System Settings → Privacy &amp; Security → Speech Recognition" and try again.</source>
            <translation>「システム設定 → プライバシーとセキュリティ → 音声認識」で Veltora Pro に音声認識の使用を許可してから、もう一度お試しください。</translation>
        </message>
        <message>
            <source>Capturing system sounds requires the macOS "Screen and System Audio Recording" permission. Please enable Veltora Pro permissions in the system settings, restart the application if necessary and try again.</source>
            <translation>システムの音声を取り込むには、macOS の「画面とシステムオーディオの収録」の許可が必要です。システム設定で Veltora Pro を許可し、必要に応じてアプリを再起動してから、もう一度お試しください。</translation>
        </message>
        <message>
            <source>The system has restricted microphone or speech recognition permissions. Please check screen time or device management limits; managed devices may require contacting an administrator.</source>
            <translation>システムによってマイクまたは音声認識の許可が制限されています。スクリーンタイムやデバイス管理の制限を確認してください。管理されているデバイスでは管理者への連絡が必要な場合があります。</translation>
        </message>
        <message>
            <source>The local recognition service has no language resource for the selected voice language. Speech is recognized on this computer in English (US), from the package pocketsphinx-en-us: select an English voice language, or install that package if it is missing, and try again.</source>
            <translation>ローカルの認識サービスには、選択した音声言語の言語リソースがありません。このコンピュータでは English (US) の音声のみを認識します（パッケージ pocketsphinx-en-us）。英語の音声言語を選択するか、パッケージがない場合はインストールしてから、もう一度お試しください。</translation>
        </message>
        <message>
            <source>Please select an available microphone in the sound settings of your desktop (Input) and try again.</source>
            <translation>デスクトップのサウンド設定（入力）で使用できるマイクを選択してから、もう一度お試しください。</translation>
        </message>
        <message>
            <source>No voice was recognized this time. Please check the microphone input and try again by speaking into the microphone.</source>
            <translation>今回は音声が認識されませんでした。マイクの入力を確認し、マイクに向かって話してもう一度お試しください。</translation>
        </message>
        <message>
            <source>The system speech recognition service is temporarily unable to continue. This subtitle record has been retained and can be tried again.</source>
            <translation>システムの音声認識サービスを一時的に続行できません。この字幕の記録は保持されているので、もう一度お試しいただけます。</translation>
        </message>
        <message>
            <source>Open dictation settings</source>
            <translation>音声入力の設定を開く</translation>
        </message>
        <message>
            <source>Turn on microphone permission</source>
            <translation>マイクの許可をオンにする</translation>
        </message>
        <message>
            <source>Turn on voice recognition permissions</source>
            <translation>音声認識の許可をオンにする</translation>
        </message>
        <message>
            <source>Turn on screen recording and system audio permissions</source>
            <translation>画面収録とシステムオーディオの許可をオンにする</translation>
        </message>
        <message>
            <source>Open sound settings</source>
            <translation>サウンド設定を開く</translation>
        </message>
        <message>
            <source>Open system settings</source>
            <translation>システム設定を開く</translation>
        </message>
    </context>
</TS>
