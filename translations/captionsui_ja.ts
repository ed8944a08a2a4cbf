<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>%1$@ · Original subtitles</source>
            <translation>%1$@ · 原文字幕</translation>
        </message>
        <message>
            <source>· %1$@</source>
            <translation>· %1$@</translation>
        </message>
        <message>
            <source>Draggable</source>
            <translation>ドラッグ可能</translation>
        </message>
        <message>
            <source>Veltora Pro real-time subtitles</source>
            <translation>Veltora Pro リアルタイム字幕</translation>
        </message>
        <message>
            <source>Monitoring system sound, subtitles will be displayed in real time after the audio is played...</source>
            <translation>システムの音声を監視しています。音声を再生すると字幕がリアルタイムで表示されます…</translation>
        </message>
        <message>
            <source>Listening to sound, speaking or playing audio will display subtitles in real time...</source>
            <translation>音声を聞いています。話すか音声を再生すると字幕がリアルタイムで表示されます…</translation>
        </message>
        <message>
            <source>Markdown</source>
            <translation>Markdown</translation>
        </message>
        <message>
            <source>English</source>
            <translation>英語</translation>
        </message>
        <message>
            <source>Mandarin</source>
            <translation>標準中国語</translation>
        </message>
        <message>
            <source>Japanese</source>
            <translation>日本語</translation>
        </message>
        <message>
            <source>Korean</source>
            <translation>韓国語</translation>
        </message>
        <message>
            <source>French</source>
            <translation>フランス語</translation>
        </message>
        <message>
            <source>Meeting minutes</source>
            <translation>議事録</translation>
        </message>
        <message>
            <source>Local speech recognition and bilingual subtitles, supporting microphone and system sound collection.</source>
            <translation>ローカル音声認識とバイリンガル字幕。マイクとシステム音声の収集に対応しています。</translation>
        </message>
        <message>
            <source>Audio source</source>
            <translation>音声ソース</translation>
        </message>
        <message>
            <source>Phonetic language</source>
            <translation>音声の言語</translation>
        </message>
        <message>
            <source>Subtitle language</source>
            <translation>字幕の言語</translation>
        </message>
        <message>
            <source>Floating font size</source>
            <translation>フローティング文字サイズ</translation>
        </message>
        <message>
            <source>Allow dragging of subtitle bar position</source>
            <translation>字幕バーの位置をドラッグで移動できるようにする</translation>
        </message>
        <message>
            <source>Reset position</source>
            <translation>位置をリセット</translation>
        </message>
        <message>
            <source>Automatically summarize after stopping subtitles</source>
            <translation>字幕を停止したら自動で要約する</translation>
        </message>
        <message>
            <source>The voice language must be consistent with the actual speech: when speaking Chinese, please select "Mandarin", and when listening to English, please select "English".</source>
            <translation>音声の言語は実際の話し言葉と一致させてください。中国語を話すときは「標準中国語」、英語を聞くときは「英語」を選択してください。</translation>
        </message>
        <message>
            <source>Supports microphone and system sound (screen and system audio recording permissions need to be granted). Speech recognition is performed locally; translation and summarization are handled by the selected engine.</source>
            <translation>マイクとシステム音声に対応しています（画面とシステム音声の収録権限が必要です）。音声認識はローカルで行い、翻訳と要約は選択したエンジンが行います。</translation>
        </message>
        <message>
            <source>Clear record</source>
            <translation>記録を消去</translation>
        </message>
        <message>
            <source>Copy subtitle record</source>
            <translation>字幕の記録をコピー</translation>
        </message>
        <message>
            <source>Subtitle recording</source>
            <translation>字幕の記録</translation>
        </message>
        <message>
            <source>After turning it on, the recognized voices and translations will appear here.</source>
            <translation>オンにすると、認識された音声と翻訳がここに表示されます。</translation>
        </message>
        <message>
            <source>The voice and subtitles are both %1$@, and the original subtitles are currently displayed. Select another subtitle language to translate.</source>
            <translation>音声と字幕はどちらも%1$@のため、原文の字幕を表示しています。翻訳するには別の字幕の言語を選択してください。</translation>
        </message>
        <message>
            <source>Translated to %1$@</source>
            <translation>%1$@に翻訳</translation>
        </message>
        <message>
            <source>Error details</source>
            <translation>エラーの詳細</translation>
        </message>
        <message>
            <source>Retry translation</source>
            <translation>翻訳を再試行</translation>
        </message>
        <message>
            <source>Click "Summary this subtitle", or turn on the switch above to automatically extract key points after stopping subtitles.</source>
            <translation>「この字幕を要約」をクリックするか、上のスイッチをオンにすると、字幕を停止した後に要点を自動で抽出します。</translation>
        </message>
        <message>
            <source>Waiting for the last few sentences to be translated, and then the summary will be automatically generated...</source>
            <translation>最後の数文の翻訳を待っています。完了すると要約を自動で作成します…</translation>
        </message>
        <message>
            <source>Summarizing the main points of this subtitle...</source>
            <translation>この字幕の要点をまとめています…</translation>
        </message>
        <message>
            <source>Summary failed</source>
            <translation>要約に失敗しました</translation>
        </message>
        <message>
            <source>Export Markdown</source>
            <translation>Markdown を書き出す</translation>
        </message>
        <message>
            <source>Continue to ask questions in the AI assistant</source>
            <translation>AI アシスタントで質問を続ける</translation>
        </message>
        <message>
            <source>To summarize this subtitle</source>
            <translation>この字幕を要約</translation>
        </message>
        <message>
            <source>The minutes could not be saved to "%1$@": %2$@</source>
            <translation>議事録を「%1$@」に保存できませんでした：%2$@</translation>
        </message>
    </context>
</TS>
