<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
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
            <translation>可拖动</translation>
        </message>
        <message>
            <source>Veltora Pro real-time subtitles</source>
            <translation>Veltora Pro 实时字幕</translation>
        </message>
        <message>
            <source>Monitoring system sound, subtitles will be displayed in real time after the audio is played...</source>
            <translation>正在监听系统声音，播放音频后将实时显示字幕…</translation>
        </message>
        <message>
            <source>Listening to sound, speaking or playing audio will display subtitles in real time...</source>
            <translation>正在聆听声音，说话或播放音频即可实时显示字幕…</translation>
        </message>
        <message>
            <source>Markdown</source>
            <translation>Markdown</translation>
        </message>
        <message>
            <source>English</source>
            <translation>英语</translation>
        </message>
        <message>
            <source>Mandarin</source>
            <translation>普通话</translation>
        </message>
        <message>
            <source>Japanese</source>
            <translation>日语</translation>
        </message>
        <message>
            <source>Korean</source>
            <translation>韩语</translation>
        </message>
        <message>
            <source>French</source>
            <translation>法语</translation>
        </message>
        <message>
            <source>Meeting minutes</source>
            <translation>会议纪要</translation>
        </message>
        <message>
            <source>Local speech recognition and bilingual subtitles, supporting microphone and system sound collection.</source>
            <translation>本地语音识别与双语字幕，支持麦克风和系统声音采集。</translation>
        </message>
        <message>
            <source>Audio source</source>
            <translation>音频来源</translation>
        </message>
        <message>
            <source>Phonetic language</source>
            <translation>语音语言</translation>
        </message>
        <message>
            <source>Subtitle language</source>
            <translation>字幕语言</translation>
        </message>
        <message>
            <source>Floating font size</source>
            <translation>悬浮字号</translation>
        </message>
        <message>
            <source>Allow dragging of subtitle bar position</source>
            <translation>允许拖动字幕条位置</translation>
        </message>
        <message>
            <source>Reset position</source>
            <translation>重置位置</translation>
        </message>
        <message>
            <source>Automatically summarize after stopping subtitles</source>
            <translation>停止字幕后自动总结</translation>
        </message>
        <message>
            <source>The voice language must be consistent with the actual speech: when speaking Chinese, please select "Mandarin", and when listening to English, please select "English".</source>
            <translation>语音语言需与实际说话一致：说中文请选择“普通话”，听英文请选择“英语”。</translation>
        </message>
        <message>
            <source>Supports microphone and system sound (screen and system audio recording permissions need to be granted). Speech recognition is performed locally; translation and summarization are handled by the selected engine.</source>
            <translation>支持麦克风和系统声音（需授予屏幕与系统录音权限）。语音识别在本地进行；翻译和总结由所选引擎完成。</translation>
        </message>
        <message>
            <source>Clear record</source>
            <translation>清空记录</translation>
        </message>
        <message>
            <source>Copy subtitle record</source>
            <translation>复制字幕记录</translation>
        </message>
        <message>
            <source>Subtitle recording</source>
            <translation>字幕记录</translation>
        </message>
        <message>
            <source>After turning it on, the recognized voices and translations will appear here.</source>
            <translation>开启后，识别到的语音和译文会显示在这里。</translation>
        </message>
        <message>
            <source>The voice and subtitles are both %1$@, and the original subtitles are currently displayed. Select another subtitle language to translate.</source>
            <translation>语音和字幕都是%1$@，当前显示原文字幕。选择其他字幕语言即可翻译。</translation>
        </message>
        <message>
            <source>Translated to %1$@</source>
            <translation>翻译为%1$@</translation>
        </message>
        <message>
            <source>Error details</source>
            <translation>错误详情</translation>
        </message>
        <message>
            <source>Retry translation</source>
            <translation>重试翻译</translation>
        </message>
        <message>
            <source>Click "Summary this subtitle", or turn on the switch above to automatically extract key points after stopping subtitles.</source>
            <translation>点击“总结本次字幕”，或打开上方开关，在停止字幕后自动提炼要点。</translation>
        </message>
        <message>
            <source>Waiting for the last few sentences to be translated, and then the summary will be automatically generated...</source>
            <translation>正在等待最后几句翻译完成，随后将自动生成总结…</translation>
        </message>
        <message>
            <source>Summarizing the main points of this subtitle...</source>
            <translation>正在总结本次字幕的要点…</translation>
        </message>
        <message>
            <source>Summary failed</source>
            <translation>总结失败</translation>
        </message>
        <message>
            <source>Export Markdown</source>
            <translation>导出 Markdown</translation>
        </message>
        <message>
            <source>Continue to ask questions in the AI assistant</source>
            <translation>在 AI 助手中继续提问</translation>
        </message>
        <message>
            <source>To summarize this subtitle</source>
            <translation>总结本次字幕</translation>
        </message>
        <message>
            <source>The minutes could not be saved to "%1$@": %2$@</source>
            <translation>无法将会议纪要保存到“%1$@”：%2$@</translation>
        </message>
    </context>
</TS>
