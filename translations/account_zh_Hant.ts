<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Veltora Cloud can't be reached right now: %1$@</source>
            <translation>暫時無法連線到 Veltora Cloud：%1$@</translation>
        </message>
        <message>
            <source>Your Veltora Cloud session has ended. Please sign in again.</source>
            <translation>你的 Veltora Cloud 工作階段已結束，請重新登入。</translation>
        </message>
        <message>
            <source>You have used up this month's Veltora Cloud character quota.</source>
            <translation>本月的 Veltora Cloud 字元額度已用完。</translation>
        </message>
        <message>
            <source>Your Veltora Cloud account is currently suspended. Contact support or switch to Custom Model (BYOK).</source>
            <translation>你的 Veltora Cloud 帳號目前已被停用。請聯絡支援團隊，或切換到自訂模型（自備金鑰）。</translation>
        </message>
    </context>
</TS>
