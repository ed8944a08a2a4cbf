<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Recognizing, translate the entire sentence after a pause...</source>
            <translation>正在识别，停顿后翻译整句...</translation>
        </message>
        <message>
            <source>Translating the entire sentence…</source>
            <translation>正在翻译整句…</translation>
        </message>
        <message>
            <source>Original subtitles</source>
            <translation>原文字幕</translation>
        </message>
        <message>
            <source>Translation not yet completed</source>
            <translation>翻译尚未完成</translation>
        </message>
        <message>
            <source>The original text has been retained</source>
            <translation>已保留原文</translation>
        </message>
        <message>
            <source>System audio</source>
            <translation>系统声音</translation>
        </message>
        <message>
            <source>Microphone + System Audio</source>
            <translation>麦克风 + 系统声音</translation>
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
            <translation>取消启动</translation>
        </message>
        <message>
            <source>Stop subtitles</source>
            <translation>停止字幕</translation>
        </message>
        <message>
            <source>Turn on real-time subtitles</source>
            <translation>开启实时字幕</translation>
        </message>
        <message>
            <source>Preparing for speech recognition...</source>
            <translation>正在准备语音识别...</translation>
        </message>
        <message>
            <source>Listening to microphone</source>
            <translation>正在收听麦克风</translation>
        </message>
        <message>
            <source>Listening to system sounds</source>
            <translation>正在收听系统声音</translation>
        </message>
        <message>
            <source>Listening to microphone and system sounds</source>
            <translation>正在收听麦克风和系统声音</translation>
        </message>
        <message>
            <source>Get ready and start listening</source>
            <translation>准备就绪，开始收听</translation>
        </message>
        <message>
            <source>Caption translation returned no text.</source>
            <translation>字幕翻译没有返回文本。</translation>
        </message>
        <message>
            <source>Summary returns empty</source>
            <translation>摘要返回为空</translation>
        </message>
        <message>
            <source>[%1$@] %2$@
Translation: %3$@</source>
            <translation>[%1$@] %2$@
译文：%3$@</translation>
        </message>
        <message>
            <source>System dictation needs to be turned on</source>
            <translation>需要开启系统听写</translation>
        </message>
        <message>
            <source>Microphone permission required</source>
            <translation>需要麦克风权限</translation>
        </message>
        <message>
            <source>Speech recognition permission required</source>
            <translation>需要语音识别权限</translation>
        </message>
        <message>
            <source>Requires screen and system audio recording permissions</source>
            <translation>需要屏幕与系统录音权限</translation>
        </message>
        <message>
            <source>Subtitles are limited by the system</source>
            <translation>字幕受到系统限制</translation>
        </message>
        <message>
            <source>The current voice language is not ready yet</source>
            <translation>当前语音语言尚未就绪</translation>
        </message>
        <message>
            <source>No microphone available</source>
            <translation>没有可用的麦克风</translation>
        </message>
        <message>
            <source>Voice not recognized yet</source>
            <translation>尚未识别到语音</translation>
        </message>
        <message>
            <source>Speech recognition has been interrupted</source>
            <translation>语音识别已中断</translation>
        </message>
        <message>
            <source>The system has Siri and dictation turned off, and real-time subtitles are temporarily unable to recognize sounds. Please enable dictation in "System Settings → Keyboard → Dictation", wait until the selected language is ready, and then return here to try again.</source>
            <translation>系统已关闭 Siri 与听写，实时字幕暂时无法识别声音。请在“系统设置 → 键盘 → 听写”中开启听写，等待所选语言准备就绪后，再回到这里重试。</translation>
        </message>
        <message>
            <source>Please allow Veltora Pro to use the microphone in "System Settings → Privacy &amp; Security → Microphone" and try again.</source>
            <translation>请在“系统设置 → 隐私与安全性 → 麦克风”中允许 Veltora Pro 使用麦克风，然后重试。</translation>
        </message>
        <message>
            <source>Please allow Veltora Pro to use speech recognition in "System Settings → Privacy &amp; Security → Speech Recognition" and try again.</source>
            <translation>请在“系统设置 → 隐私与安全性 → 语音识别”中允许 Veltora Pro 使用语音识别，然后重试。</translation>
        </message>
        <message>
            <source>Capturing system sounds requires the macOS "Screen and System Audio Recording" permission. Please enable Veltora Pro permissions in the system settings, restart the application if necessary and try again.</source>
            <translation>捕获系统声音需要 macOS 的“屏幕与系统录音”权限。请在系统设置中为 Veltora Pro 开启该权限，必要时重新启动应用后重试。</translation>
        </message>
        <message>
            <source>The system has restricted microphone or speech recognition permissions. Please check screen time or device management limits; managed devices may require contacting an administrator.</source>
            <translation>系统限制了麦克风或语音识别权限。请检查屏幕使用时间或设备管理限制；受管理的设备可能需要联系管理员。</translation>
        </message>
        <message>
            <source>The local recognition service has no language resource for the selected voice language. Speech is recognized on this computer in English (US), from the package pocketsphinx-en-us: select an English voice language, or install that package if it is missing, and try again.</source>
            <translation>本地识别服务没有所选语音语言的语言资源。本机仅以 English (US) 识别语音，其资源来自软件包 pocketsphinx-en-us：请选择英语作为语音语言；若缺少该软件包，请先安装，然后重试。</translation>
        </message>
        <message>
            <source>Please select an available microphone in the sound settings of your desktop (Input) and try again.</source>
            <translation>请在桌面的声音设置（输入）中选择一个可用的麦克风，然后重试。</translation>
        </message>
        <message>
            <source>No voice was recognized this time. Please check the microphone input and try again by speaking into the microphone.</source>
            <translation>本次没有识别到语音。请检查麦克风输入，然后对着麦克风说话重试。</translation>
        </message>
        <message>
            <source>The system speech recognition service is temporarily unable to continue. This subtitle record has been retained and can be tried again.</source>
            <translation>系统语音识别服务暂时无法继续。本次字幕记录已保留，可以重试。</translation>
        </message>
        <message>
            <source>Open dictation settings</source>
            <translation>打开听写设置</translation>
        </message>
        <message>
            <source>Turn on microphone permission</source>
            <translation>开启麦克风权限</translation>
        </message>
        <message>
            <source>Turn on voice recognition permissions</source>
            <translation>开启语音识别权限</translation>
        </message>
        <message>
            <source>Turn on screen recording and system audio permissions</source>
            <translation>开启屏幕录制与系统音频权限</translation>
        </message>
        <message>
            <source>Open sound settings</source>
            <translation>打开声音设置</translation>
        </message>
        <message>
            <source>Open system settings</source>
            <translation>打开系统设置</translation>
        </message>
    </context>
</TS>
